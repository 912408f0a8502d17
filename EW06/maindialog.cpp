#include "EW06/maindialog.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "EW06/ew06resources.h"
#include "EW06/moduleinterface.h"
#include "brimla/data/jobstate.h"
#include "brimla/data/rights.h"
#include "brimla/dialog/jexdialog.h"
#include "brimla/dialog/jobs.h"
#include "platform/win/staticctrl.h"
#include "platform/win/window.h"

namespace {

// Set by standInEndJobMessage; the stand-in's job runs until it is.
std::atomic<bool> jobReleased{false};

DWORD standInJob(LPVOID) {
  while (!jobReleased.load()) {
    throwIfJobCancelled();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  endProcess(WM_RUN_FINISHED, false);
  return 0;
}

// The place of the W-2 main dialog: a window that answers the module protocol until that dialog is built.
class StandInMainDialog : public jexDialog {
 public:
  StandInMainDialog() : jexDialog(ew06MainDialogTemplate, nullptr) {}

  bool runReport() override {
    jobReleased = false;
    return startProcess(this, "", true, standInJob, false) != 0;
  }

 protected:
  BOOL OnInitDialog() override {
    jexDialog::OnInitDialog();
    addText(standInUserText, 0, sessionLogin.name);
    addText(standInInitDataText, 1, initData);
    addText(standInInitMessageText, 2, "0");
    addText(standInRunCountText, 3, "0");
    return TRUE;
  }
  void OnCancel() override { SendMessage(WM_CLOSE); }
  void PostNcDestroy() override {
    delete this;
    moduleInstance->mainDialogDestroyed();
  }

  void OnClose() { DestroyWindow(); }
  void OnPrint() { runReport(); }
  LRESULT OnEndJob(WPARAM, LPARAM) {
    jobReleased = true;
    return 0;
  }
  LRESULT OnRunFinished(WPARAM, LPARAM) {
    if (!jobFinishWanted()) return 0;
    closeWorkerThread();
    ++runs_;
    setNumber(standInRunCountText, runs_);
    return 0;
  }
  LRESULT OnInitDataMessage(WPARAM, LPARAM block) {
    ++initMessages_;
    char text[64];
    std::snprintf(text, sizeof text, "%d %p", initMessages_, reinterpret_cast<void*>(block));
    SetDlgItemText(standInInitMessageText, text);
    return 0;
  }

  DECLARE_MESSAGE_MAP()

 private:
  void addText(int id, int row, const char* text) {
    CreateWindow("STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 10, 10 + 20 * row, 400, 18, m_hWnd,
                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  void setNumber(int id, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    SetDlgItemText(id, text);
  }

  int initMessages_ = 0;
  int runs_ = 0;
};

BEGIN_MESSAGE_MAP(StandInMainDialog, jexDialog)
ON_WM_CLOSE()
ON_COMMAND(ew06PrintButton, OnPrint)
ON_MESSAGE(standInEndJobMessage, OnEndJob)
ON_MESSAGE(WM_RUN_FINISHED, OnRunFinished)
ON_MESSAGE(WM_MODULE_INITDATA, OnInitDataMessage)
END_MESSAGE_MAP()

}  // namespace

jexDialog* newMainDialog() { return new StandInMainDialog; }

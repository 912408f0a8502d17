#include "platform/shell/openwith.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/core/lasterror.h"
#include "platform/shell/programstarter.h"
#include "platform/win/button.h"
#include "platform/win/dialog.h"
#include "platform/win/listbox.h"
#include "platform/win/window.h"

namespace platform::shell {
namespace {

// Applications

struct GObjectRelease {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using AppInfo = std::unique_ptr<GAppInfo, GObjectRelease>;

struct GFreeRelease {
  void operator()(gchar* text) const { g_free(text); }
};
std::string takeString(gchar* text) {
  const std::unique_ptr<gchar, GFreeRelease> owned(text);
  return owned ? std::string(owned.get()) : std::string();
}

bool supportsType(GAppInfo* info, const std::string& mimeType) {
  const char** types = g_app_info_get_supported_types(info);
  for (; types != nullptr && *types != nullptr; ++types) {
    if (mimeType == *types) return true;
  }
  return false;
}

DesktopApplication applicationOf(GDesktopAppInfo* info) {
  DesktopApplication application;
  application.name = g_app_info_get_name(G_APP_INFO(info));
  application.exec = takeString(g_desktop_app_info_get_string(info, G_KEY_FILE_DESKTOP_KEY_EXEC));
  application.icon = takeString(g_desktop_app_info_get_string(info, G_KEY_FILE_DESKTOP_KEY_ICON));
  if (const char* file = g_desktop_app_info_get_filename(info)) application.entryFile = file;
  return application;
}

// The Exec line

// A word of the line: its text, and for a word that is one unquoted field code, that code.
struct ExecWord {
  std::string text;
  bool quoted = false;
};

bool isBlank(char ch) { return ch == ' ' || ch == '\t' || ch == '\n'; }

bool isEscapable(char ch) { return ch == '"' || ch == '`' || ch == '$' || ch == '\\'; }

// Splits at unquoted blanks; a quoted part keeps its text with the escapes undone and marks its word. Outside
// quotes a backslash takes the next character as it is (as a shell would; the rules leave it open). Field
// codes stay in the unquoted text; each '%' quoted or escaped is doubled so that it stays literal.
std::optional<std::vector<ExecWord>> splitExec(const std::string& exec) {
  std::vector<ExecWord> words;
  std::optional<ExecWord> word;
  for (std::size_t i = 0; i < exec.size(); ++i) {
    const char ch = exec[i];
    if (isBlank(ch)) {
      if (word) words.push_back(std::move(*word));
      word.reset();
      continue;
    }
    if (!word) word.emplace();
    if (ch == '\\' && i + 1 < exec.size()) {
      const char escaped = exec[++i];
      word->text += escaped == '%' ? std::string("%%") : std::string(1, escaped);
      continue;
    }
    if (ch != '"') {
      word->text += ch;
      continue;
    }
    word->quoted = true;
    for (++i;; ++i) {
      if (i >= exec.size()) return std::nullopt;
      if (exec[i] == '"') break;
      if (exec[i] == '\\' && i + 1 < exec.size() && isEscapable(exec[i + 1])) ++i;
      word->text += exec[i] == '%' ? std::string("%%") : std::string(1, exec[i]);
    }
  }
  if (word) words.push_back(std::move(*word));
  return words;
}

bool isFileCode(char code) { return code == 'f' || code == 'F' || code == 'u' || code == 'U'; }

bool hasFileCode(const std::vector<ExecWord>& words) {
  for (const ExecWord& word : words) {
    for (std::size_t i = 0; i + 1 < word.text.size(); ++i) {
      if (word.text[i] != '%') continue;
      if (isFileCode(word.text[i + 1])) return true;
      ++i;
    }
  }
  return false;
}

// The text of one word with its field codes expanded (%i handled as a whole word by the caller).
std::string expandWord(const std::string& text, const DesktopApplication& application, const std::string& path) {
  std::string result;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%' || i + 1 >= text.size()) {
      result += text[i];
      continue;
    }
    const char code = text[++i];
    if (isFileCode(code)) {
      result += path;
    } else if (code == 'c') {
      result += application.name;
    } else if (code == 'k') {
      result += application.entryFile;
    } else if (code == '%') {
      result += '%';
    }
  }
  return result;
}

// The dialog

struct ChooserState {
  const std::string* path;
  const std::vector<DesktopApplication>* applications;
  std::size_t chosen = 0;
};

std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

LRESULT selectedItem(HWND dialog) { return SendDlgItemMessage(dialog, openWithList, LB_GETCURSEL, 0, 0); }

void updateOk(HWND dialog) { EnableWindow(GetDlgItem(dialog, IDOK), selectedItem(dialog) != LB_ERR); }

void fillChooser(HWND dialog, const ChooserState& state) {
  SetDlgItemText(dialog, openWithFileText, ("File: " + fileNameOf(*state.path)).c_str());
  for (std::size_t i = 0; i < state.applications->size(); ++i) {
    const LRESULT at =
        SendDlgItemMessage(dialog, openWithList, LB_ADDSTRING, 0,
                           reinterpret_cast<LPARAM>((*state.applications)[i].name.c_str()));
    SendDlgItemMessage(dialog, openWithList, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
  }
  if (!state.applications->empty()) SendDlgItemMessage(dialog, openWithList, LB_SETCURSEL, 0, 0);
  updateOk(dialog);
}

void finishWithSelection(HWND dialog, ChooserState& state) {
  const LRESULT item = selectedItem(dialog);
  if (item == LB_ERR) return;
  state.chosen =
      static_cast<std::size_t>(SendDlgItemMessage(dialog, openWithList, LB_GETITEMDATA, static_cast<WPARAM>(item), 0));
  EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK chooserProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<ChooserState*>(GetWindowLongPtr(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    state = reinterpret_cast<ChooserState*>(lParam);
    SetWindowLongPtr(dialog, DWLP_USER, lParam);
    fillChooser(dialog, *state);
    SetFocus(GetDlgItem(dialog, openWithList));
    return FALSE;
  }
  if (message != WM_COMMAND || state == nullptr) return FALSE;
  const int id = LOWORD(wParam);
  const UINT code = HIWORD(wParam);
  if (id == openWithList && code == LBN_SELCHANGE) {
    updateOk(dialog);
  } else if ((id == openWithList && code == LBN_DBLCLK) || id == IDOK) {
    finishWithSelection(dialog, *state);
  } else if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
  } else {
    return FALSE;
  }
  return TRUE;
}

bool namesFile(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::vector<DesktopApplication> applicationsForType(const std::string& mimeType) {
  // g_app_info_get_all_for_type answers only what a mimeinfo.cache lists, which entries a user writes
  // into their own folder seldom have: every entry's own MimeType is read instead.
  std::vector<DesktopApplication> applications;
  GList* all = g_app_info_get_all();
  for (GList* item = all; item != nullptr; item = item->next) {
    const AppInfo info(G_APP_INFO(item->data));
    if (!G_IS_DESKTOP_APP_INFO(info.get()) || !g_app_info_should_show(info.get()) ||
        !supportsType(info.get(), mimeType)) {
      continue;
    }
    applications.push_back(applicationOf(G_DESKTOP_APP_INFO(info.get())));
  }
  g_list_free(all);
  std::stable_sort(applications.begin(), applications.end(), [](const auto& a, const auto& b) {
    return ::strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
  });
  return applications;
}

std::optional<std::vector<std::string>> execArguments(const DesktopApplication& application,
                                                      const std::string& path) {
  const std::optional<std::vector<ExecWord>> words = splitExec(application.exec);
  if (!words || words->empty()) return std::nullopt;
  std::vector<std::string> arguments;
  for (const ExecWord& word : *words) {
    if (!word.quoted && word.text == "%i") {
      if (!application.icon.empty()) arguments.insert(arguments.end(), {"--icon", application.icon});
      continue;
    }
    std::string text = expandWord(word.text, application, path);
    // A word made only of codes that give nothing is no item; a quoted "" is an empty one.
    if (!text.empty() || word.quoted) arguments.push_back(std::move(text));
  }
  if (arguments.empty()) return std::nullopt;
  if (!hasFileCode(*words)) arguments.push_back(path);
  return arguments;
}

std::optional<std::size_t> chooseApplication(const std::string& path,
                                             const std::vector<DesktopApplication>& applications, bool* notShown) {
  ChooserState state{&path, &applications};
  const INT_PTR result = DialogBoxParam(nullptr, MAKEINTRESOURCE(openWithDialogId), GetActiveWindow(),
                                        chooserProcedure, reinterpret_cast<LPARAM>(&state));
  if (notShown != nullptr) *notShown = result == -1;
  if (result != IDOK) return std::nullopt;
  return state.chosen;
}

BOOL openWithChooser(const std::string& path) {
  if (!namesFile(path)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  const std::vector<DesktopApplication> applications = applicationsForType(openWithFileType);
  bool notShown = false;
  const std::optional<std::size_t> chosen = chooseApplication(path, applications, &notShown);
  if (!chosen) {
    SetLastError(notShown ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_CANCELLED);
    return FALSE;
  }
  const std::optional<std::vector<std::string>> arguments = execArguments(applications[*chosen], path);
  if (!arguments) {
    SetLastError(ERROR_BAD_FORMAT);
    return FALSE;
  }
  // startProgram sets the last error of a start that fails.
  return startProgram(*arguments).started() ? TRUE : FALSE;
}

}  // namespace platform::shell

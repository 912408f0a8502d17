/*
 * Forwards the launcher's calls through moduleInstance, so the module object must be constructed
 * before them; setSecurity alone does not need it, as it hands the record to setSessionLogin.
 */
#include "EW06/moduleexports.h"

#include "EW06/moduleinterface.h"
#include "brimla/data/rights.h"

const char* getProgramName() { return moduleInstance->getProgramName(); }

void setSecurity(const LoginRecord* record) { setSessionLogin(record); }

void setInitData(const char* block) { moduleInstance->setInitData(block); }

void startDialog() { moduleInstance->startDialog(); }

void showDialog() { moduleInstance->showDialog(); }

std::int16_t kill() { return moduleInstance->kill(); }

std::int16_t forceKill() { return moduleInstance->forceKill(); }

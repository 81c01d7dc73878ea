/*
 * Declares SearchRun, constructed from an FrmMainUi and a RunScope, both by reference.
 */
#pragma once
#include "shell/gui/RunScope.h"
class SearchRun { public: SearchRun(FrmMainUi &ui, RunScope &scope); };

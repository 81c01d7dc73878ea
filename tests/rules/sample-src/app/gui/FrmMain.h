/*
 * Declares FrmMain, whose constructor taking an FrmMainUi reference is private.
 */
#pragma once
#include "shell/gui/RunScope.h"
class FrmMain { FrmMain(FrmMainUi &ui); };

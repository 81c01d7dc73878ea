#include "search/gui/SearchRun.h"
#include "../../shell/gui/PageLoader.h"
#include "../../app/gui/FrmMain.h"

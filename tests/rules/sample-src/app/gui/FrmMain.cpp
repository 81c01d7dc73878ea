#include "app/gui/FrmMain.h"
#include "search/gui/SearchRun.h"
#include "shell/gui/PageLoader.h"
#include "results/gui/FileActions.h"
#include <QMainWindow>

#include "search/gui/SearchRun.h"
#include "PageLoader.h"

#include "results/gui/FileActions.h"
#include <QHeaderView>

#include "FileActions.h"

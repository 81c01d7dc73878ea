#pragma once
#include "core/Failure.h"
#include "Sibling.h"
#include <QString>
#include <QtCore/QObject>
#include <functional>

#include "core/Clock.h"
#include "platform/Wildcard.h"
#include <QColor>
#include <QtGui/QIcon>
#include <QtTest>
  #  include <QWidget>

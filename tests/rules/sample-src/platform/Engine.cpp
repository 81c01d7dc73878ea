#include "platform/Engine.h"
#include "platform/gui/Dialogs.h"
#include "gui/Twips.h"
#include <QMessageBox>
#include <QString>
// #include <QWidget> in a comment is no include

#pragma once

#include <QList>

// What the user chose in the field chooser, as plain data the writers read. The chooser
// fills it when Ok is clicked and keeps it between exports.
struct ExportChoice
{
    enum Scope { ExportSelected = 0, ExportAll = 1 };   // optExport 0 and 1
    enum Target { ToTextFile = 0, ToExcelFile = 1 };    // Option1 0 and 1

    // The item data (1..41, the column's 1-based position in the grid) of every ticked
    // entry, in list order; that is also the order of the fields in each line.
    QList<int> columns;
    Scope scope = ExportSelected;
    Target target = ToTextFile;
};

/*
 * Builds a SearchRequest from the criteria controls' current values. The path is trimmed, but the
 * pattern pieces are not, so " *.doc" stays a pattern with a leading blank.
 */
#include "search/gui/CriteriaRequest.h"

#include "shell/gui/FrmMainUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

SearchRequest criteriaRequest(const FrmMainUi &ui)
{
    SearchRequest request;
    request.folder = ui.txtSearchPath->text().trimmed();
    request.patterns = ui.cboSearchCriteria->currentText().split(QLatin1Char(','));
    request.includeSubfolders = ui.chkRecursive->isChecked();
    // With no date field chosen, the index is -1 and becomes 0, the first entry.
    request.dateField = ui.cboDateFields->currentIndex() < 0 ? 0 : ui.cboDateFields->currentIndex();
    request.from = ui.dtpFrom->date();
    request.to = ui.dtpTo->date();
    return request;
}

#pragma once

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

// Checks that a window's controls show whole with the fonts it is given: every caption,
// item and date fits the room its control gives it, and no two visible controls of one
// container cover each other. Walks all children, so a control added later is checked
// too. Header-only: only window tests include it.
namespace WidgetFit {

inline QString name(const QWidget *w)
{
    QString n = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    const QVariant index = w->property("index");
    return index.isValid() ? n + index.toString() : n;
}

// The text as a control shows it: "&&" is a literal ampersand, a single "&" marks the
// access key and is not drawn.
inline QString shownText(const QString &caption)
{
    QString shown;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown += caption.at(i);
    }
    return shown;
}

inline QString labelText(const QLabel *label)
{
    return label->buddy() ? shownText(label->text()) : label->text();
}

inline QString toString(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The parts of a control that paint something, in its container's coordinates. A label
// paints only its words: its blank gaps may hold another control, as the date row's label
// holds the first date picker between "Between" and "And".
inline QList<QRect> footprint(const QWidget *w)
{
    // A borderless plain frame with nothing in it paints only the window's background.
    if (w->metaObject() == &QFrame::staticMetaObject && static_cast<const QFrame *>(w)->frameShape() == QFrame::NoFrame
        && w->children().isEmpty())
        return {};
    const auto *label = qobject_cast<const QLabel *>(w);
    if (!label || !label->pixmap().isNull() || (label->movie() && label->movie()->isValid()))
        return {w->geometry()};
    const QString text = labelText(label);
    const QFontMetrics fm = label->fontMetrics();
    const QRect content = label->contentsRect().translated(label->pos());
    const int textWidth = fm.horizontalAdvance(text);
    int x0 = content.left();
    if (label->alignment() & Qt::AlignRight)
        x0 = content.right() + 1 - textWidth;
    else if (label->alignment() & Qt::AlignHCenter)
        x0 = content.left() + (content.width() - textWidth) / 2;
    QList<QRect> words;
    for (int i = 0; i < text.size();) {
        if (text.at(i).isSpace()) {
            ++i;
            continue;
        }
        int end = i;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const int from = x0 + fm.horizontalAdvance(text.left(i));
        const int to = x0 + fm.horizontalAdvance(text.left(end));
        // What lies beyond the label's own edge is not painted.
        const QRect word = QRect(QPoint(from, content.top()), QPoint(to - 1, content.bottom())) & w->geometry();
        if (!word.isEmpty())
            words.append(word);
        i = end;
    }
    return words;
}

// The containers whose children are designed controls: the root and every plain frame
// or group box below it (not the inner parts of combo boxes, lists and pickers).
inline QList<const QWidget *> containers(const QWidget *root)
{
    QList<const QWidget *> found{root};
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        if (w->metaObject() == &QFrame::staticMetaObject || w->metaObject() == &QGroupBox::staticMetaObject
            || (w->metaObject() == &QWidget::staticMetaObject && w->parentWidget() == root->window()))
            found.append(w);
    }
    return found;
}

inline QList<const QWidget *> visibleChildren(const QWidget *container)
{
    QList<const QWidget *> children;
    for (const QWidget *w : container->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!w->isWindow() && w->isVisible())
            children.append(w);
    }
    return children;
}

// "a covers b" for every two visible controls of one container that paint over each other.
inline QStringList overlaps(const QWidget *root)
{
    QStringList found;
    for (const QWidget *container : containers(root)) {
        const QList<const QWidget *> children = visibleChildren(container);
        for (int i = 0; i < children.size(); ++i) {
            for (int j = i + 1; j < children.size(); ++j) {
                for (const QRect &a : footprint(children[i])) {
                    for (const QRect &b : footprint(children[j])) {
                        if (a.intersects(b))
                            found << QStringLiteral("%1 %2 covers %3 %4")
                                         .arg(name(children[i]), toString(a), name(children[j]), toString(b));
                    }
                }
            }
        }
    }
    found.removeDuplicates();
    return found;
}

// The room a button's style leaves for its caption.
inline int captionRoom(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox *>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(button))
        element = QStyle::SE_RadioButtonContents;
    return button->style()->subElementRect(element, &option, button).width();
}

inline int fieldRoom(const QComboBox *box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    // The style draws the text a pixel in from each side of the field.
    return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width() - 2;
}

// "x shows 'text' in n of m pixels" for every caption, item or date that does not fit.
inline QStringList clippedTexts(const QWidget *root)
{
    QStringList found;
    auto check = [&found](const QWidget *w, const QString &text, int needed, int room) {
        if (needed > room)
            found << QStringLiteral("%1 shows '%2' in %3 of %4 pixels").arg(name(w), text).arg(room).arg(needed);
    };
    for (const QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        const QFontMetrics fm = w->fontMetrics();
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            if (labelText(label).isEmpty() || !label->pixmap().isNull())
                continue;
            check(w, labelText(label), label->sizeHint().width(), label->width());
            check(w, labelText(label), fm.height(), label->contentsRect().height());
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(w)) {
            const QString text = shownText(button->text());
            check(w, text, fm.horizontalAdvance(text), captionRoom(button));
        } else if (const auto *box = qobject_cast<const QGroupBox *>(w)) {
            check(w, box->title(), box->minimumSizeHint().width(), box->width());
        } else if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
            // An editable box holds what the user types, a derived list (the drives) what the
            // machine has: only the designed entries of a plain list are checked.
            if (combo->isEditable() || combo->metaObject() != &QComboBox::staticMetaObject)
                continue;
            for (int i = 0; i < combo->count(); ++i)
                check(w, combo->itemText(i), fm.horizontalAdvance(combo->itemText(i)), fieldRoom(combo));
        } else if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w)) {
            const QLineEdit *field = spin->findChild<QLineEdit *>();
            // A line edit keeps two pixels clear on each side and one for the caret.
            const int room = field ? field->contentsRect().width() - 5 : 0;
            check(w, spin->text(), fm.horizontalAdvance(spin->text()), room);
        }
    }
    return found;
}

} // namespace WidgetFit

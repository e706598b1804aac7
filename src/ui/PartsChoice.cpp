/*
 * Shows a modal dialog with one check box per kind of rows to aggregate and returns which ones
 * were ticked. The boxes sit in a group box, stacked or side by side, and all start with the same
 * ticked state. Execute closes the dialog only when at least one box is ticked, while Cancel or
 * F12 gives nullopt.
 */
#include "ui/PartsChoice.h"

#include "ui/MessageService.h"
#include "ui/Session.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamarack::ui {

using namespace Qt::StringLiterals;

std::optional<QVector<bool>> choosePartsToAggregate(QWidget *parent, const QString &windowName,
                                                    const QVector<PartChoice> &parts, bool oneUnderAnother,
                                                    bool ticked)
{
    QDialog d(parent);
    d.setObjectName(windowName);
    d.setWindowTitle(u"集計するデータの選択"_s);
    auto *layout = new QVBoxLayout(&d);
    layout->addWidget(new QLabel(u"集計するデータを指定してください。"_s, &d));
    auto *group = new QGroupBox(u" データ "_s, &d);
    // Both layouts are QBoxLayouts, so the same addWidget loop fills either one.
    QBoxLayout *line = oneUnderAnother ? static_cast<QBoxLayout *>(new QVBoxLayout(group)) : new QHBoxLayout(group);
    QVector<QCheckBox *> boxes;
    for (const PartChoice &p : parts) {
        auto *box = new QCheckBox(p.text, group);
        box->setObjectName(p.name);
        box->setChecked(ticked);
        line->addWidget(box);
        boxes.append(box);
    }
    layout->addWidget(group);
    auto *execute = new QPushButton(u"実行(&E)"_s, &d);
    execute->setObjectName(u"B_COMMIT"_s);
    auto *cancel = new QPushButton(u"キャンセル"_s, &d);
    cancel->setToolTip(u"キャンセルして画面を閉じます。"_s);
    cancel->setShortcut(Qt::Key_F12);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(execute);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // With nothing ticked the dialog stays open after a warning; the first ticked box found
    // accepts it.
    QObject::connect(execute, &QPushButton::clicked, &d, [&] {
        for (QCheckBox *box : boxes)
            if (box->isChecked())
                return d.accept();
        messages().warning(u"集計するデータを選択してください。"_s);
    });
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    if (execModal(d) != QDialog::Accepted)
        return std::nullopt;
    // Read after the dialog closes but before it is destroyed, in the order of parts, so chosen[i]
    // belongs to parts[i].
    QVector<bool> chosen;
    for (QCheckBox *box : boxes)
        chosen.append(box->isChecked());
    return chosen;
}

} // namespace tamarack::ui

#pragma once

#include <QString>
#include <QVector>
#include <optional>

class QWidget;

namespace tamarack::ui {

// One kind of rows an aggregation may replace: its check box's object name and text.
struct PartChoice {
    QString name; // "CB_NINKU"
    QString text; // "人工データ(&N)"
};

// "集計するデータの選択": which kinds of rows the editor's aggregation replaces, one check box
// each (in a row, or one under the other), all ticked or none at first; 実行 needs one ticked
// and キャンセル (F12) gives nullopt. Whether each kind was chosen, in the order given.
std::optional<QVector<bool>> choosePartsToAggregate(QWidget *parent, const QString &windowName,
                                                    const QVector<PartChoice> &parts, bool oneUnderAnother,
                                                    bool ticked);

} // namespace tamarack::ui

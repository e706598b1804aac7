#pragma once

#include <QWidget>

namespace tamarack::reports {

// The two pictures of the label dialog: where each measure of the sheet (or of the text
// inside one label) lies.
class LabelDiagram : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Sheet, Label };
    explicit LabelDiagram(Kind kind, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {230, 184}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Kind m_kind;
};

} // namespace tamarack::reports

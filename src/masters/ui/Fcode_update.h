#pragma once

#include <QDialog>

class QSpinBox;

namespace tamarack::masters {

// "コードNoの桁数変更": the digit count for all codes of one master. OK renumbers them in
// one transaction and closes; a refusal or failure is reported and the dialog stays open.
class TF_code_update : public QDialog {
    Q_OBJECT
public:
    TF_code_update(const QString &table, const QString &keyColumn, const QString &codeColumn, QWidget *parent = nullptr);

    QSpinBox *E_KETA;

    // Runs the dialog for a master; true when the codes were changed.
    static bool renumber(const QString &table, const QString &keyColumn, const QString &codeColumn,
                         QWidget *parent = nullptr);

    void ok(); // "OK"

private:
    QString m_table;
    QString m_keyColumn;
    QString m_codeColumn;
};

} // namespace tamarack::masters

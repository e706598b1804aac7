#pragma once

#include "data/dataset/DataSet.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace tamarack::ui {

class DataGrid;

// The address search: finds postal codes by any part of the code, prefecture, city or town
// area in T_ZIP (postal-code connection) and hands the chosen row back. A single hit is
// chosen at once. Esc closes without a choice.
class TF_zip : public QDialog {
    Q_OBJECT
public:
    explicit TF_zip(QWidget *parent = nullptr);
    ~TF_zip() override;

    bool chosen() const { return m_chosen; }
    QString chosenZipCode() const { return m_zipCode; }

    int run(); // clears the conditions, then runs modally
    void search();     // "検索(&E)"
    void clearConditions(); // "条件クリア(&C)"

    QLineEdit *E_ZIP;
    QComboBox *CB_KEN;
    QComboBox *CB_SITYOSON;
    QLineEdit *E_AZA;
    DataGrid *grid() const { return m_grid; }
    data::DataSet &CDS_Q_ZIP() { return m_zip; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void choose();
    void openResult(const QString &sql, const std::vector<std::pair<QString, Value>> &params);
    void fillCities();

    data::DataSet m_zip{QStringLiteral("CDS_Q_ZIP")};
    DataGrid *m_grid;
    QLabel *m_count;
    bool m_chosen = false;
    QString m_zipCode;
    bool m_layoutRestored = false;
    bool m_layoutLoaded = false;
    bool m_fitted = false;
};

// A_YUBIN of an editor (F4 or the button of its postal-code field): on a choice writes the
// postal code into the row's YUBIN, which fills the address, and puts the caret at the end
// of the postal-code field. Returns whether a row was chosen.
bool runAddressSearch(data::DataSet &row, QLineEdit *postalEdit, QWidget *parent = nullptr);

} // namespace tamarack::ui

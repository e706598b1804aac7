#include "masters/ui/Fbuzai.h"

#include "data/DMdb_m.h"
#include "masters/MasterOps.h"
#include "ui/Session.h"

#include <QComboBox>

namespace tamarack::masters {

using ui::EditKind;
using ui::ImeMode;

TF_buzai_sub::TF_buzai_sub(QWidget *parent)
    : SimpleMasterEditor(SimpleMaster::Buzai, QStringLiteral("F_buzai_sub"), QStringLiteral("資機材登録"),
                         {
                             {QStringLiteral("BUZAI_CD"), QStringLiteral("コードNo"), EditKind::Code, ImeMode::Closed,
                              QStringLiteral("この資機材のコード番号を入力します。　[F4]キーで自動採番します。"),
                              QStringLiteral("DBE_CD"), {}, {}, 80},
                             {QStringLiteral("BUZAI_NAME"), QStringLiteral("資機材名"), EditKind::Text, ImeMode::Open, {},
                              QStringLiteral("DBE_NAME")},
                             {QStringLiteral("KAZEI_KUBUN"), QStringLiteral("非課税"), EditKind::Check, ImeMode::Indifferent, {},
                              QStringLiteral("CB_KAZEI"), {}, QStringLiteral("非課税")},
                             {QStringLiteral("TANI"), QStringLiteral("単位"), EditKind::FreeList, ImeMode::Open, {},
                              QStringLiteral("CB_TANI"), {}, {}, 120},
                             {QStringLiteral("TANKA"), QStringLiteral("単価"), EditKind::Number, ImeMode::Closed, {},
                              QStringLiteral("DBE_TANKA"), {}, {}, 120},
                             {QStringLiteral("G_TANKA"), QStringLiteral("原価単価"), EditKind::Number, ImeMode::Closed, {},
                              QStringLiteral("DBE_G_TANKA"), {}, {}, 120},
                             {QStringLiteral("BIKOU"), QStringLiteral("備考"), EditKind::Text, ImeMode::Open, {},
                              QStringLiteral("DBEdit1")},
                         },
                         parent)
{
}

void TF_buzai_sub::openData()
{
    if (auto *units = qobject_cast<QComboBox *>(control(QStringLiteral("TANI")))) {
        const QSignalBlocker block(units);
        units->clear();
        units->addItems(usedUnits(ui::Session::current().dm.SQLC_DB));
    }
    SimpleMasterEditor::openData();
}

TF_buzai_list::TF_buzai_list(QWidget *parent)
    : SimpleMasterPicker(SimpleMaster::Buzai,
                         {QStringLiteral("F_buzai_list"), QStringLiteral("資機材リスト"), QStringLiteral("資機材"),
                          QStringLiteral("BUZAI_ID"), QStringLiteral("BUZAI_ID"),
                          {{QStringLiteral("BUZAI_CD"), QStringLiteral("コードNo"), 70},
                           {QStringLiteral("BUZAI_NAME"), QStringLiteral("資機材名"), 220},
                           {QStringLiteral("TANKA"), QStringLiteral("単価"), 80}},
                          QStringLiteral("BUZAI_NAME"),
                          {QStringLiteral("コードNo"), QStringLiteral("名称")}},
                         PickerRules{}, parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_buzai_list::createEditor()
{
    return std::make_unique<TF_buzai_sub>(this);
}

TF_buzai::TF_buzai(QWidget *parent)
    : SimpleMasterBrowse(SimpleMaster::Buzai,
                         {QStringLiteral("F_buzai"), QStringLiteral("資機材"), QStringLiteral("【資機材】"),
                          QStringLiteral("資機材(&A)"), QStringLiteral("資機材"), QStringLiteral("BUZAI_ID"),
                          {{QStringLiteral("BUZAI_CD"), QStringLiteral("コードNo"), 70},
                           {QStringLiteral("BUZAI_NAME"), QStringLiteral("資機材名"), 220},
                           {QStringLiteral("KAZEI_KUBUN"), QStringLiteral("税区分"), 70},
                           {QStringLiteral("TANI"), QStringLiteral("単位"), 60},
                           {QStringLiteral("TANKA"), QStringLiteral("単価"), 90},
                           {QStringLiteral("G_TANKA"), QStringLiteral("原価単価"), 90},
                           {QStringLiteral("BIKOU"), QStringLiteral("備考"), 260}},
                          QStringLiteral("BIKOU")},
                         parent)
{
}

std::unique_ptr<SimpleMasterEditor> TF_buzai::createEditor()
{
    return std::make_unique<TF_buzai_sub>(this);
}

} // namespace tamarack::masters

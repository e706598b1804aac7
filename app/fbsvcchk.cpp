// Tells whether the Firebird server of this machine answers, and how to start it when it doesn't.
#include "db/DbError.h"
#include "db/Services.h"

#include <QApplication>
#include <QMessageBox>

using namespace tamarack;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Any answer from the service manager, even a refused login, means the server runs.
    bool running = true;
    try {
        db::serverVersion({QStringLiteral("127.0.0.1:service_check"), QStringLiteral("SYSDBA"), QString()});
    } catch (const db::DbError &e) {
        running = e.category() != db::ErrorCategory::ConnectionLost
                  && !e.text().contains(QLatin1String("connect"), Qt::CaseInsensitive);
    }
    if (running) {
        QMessageBox::information(nullptr, QStringLiteral("サービス確認ツール"),
                                 QStringLiteral("データベースサーバは起動しています。\r\n\r\n"
                                                "環境設定のサーバの設定を確認してください。"));
        return 0;
    }
    QMessageBox::warning(nullptr, QStringLiteral("サービス確認ツール"),
                         QStringLiteral("データベースサーバが起動していません。\r\n\r\n"
                                        "管理者の権限で次のコマンドを実行してサーバを起動してください。\r\n\r\n"
                                        "　sudo systemctl start firebird3.0\r\n\r\n"
                                        "サーバを使わずにこのコンピュータのデータを使う場合は、環境設定の「サーバ」で"
                                        "「サーバを使わずにこのコンピュータのデータを直接開く」を選んでください。"));
    return 1;
}

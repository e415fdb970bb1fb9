#pragma once

#include "orvauto/rates/ProxyParams.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QToolButton;
class QWidget;

// "Настройка подключения через прокси-сервер": the download's proxy settings,
// read when it opens and written by "OK".
namespace orv {

class TProxyParamsDialog : public QDialog {
public:
    explicit TProxyParamsDialog(QWidget* parent = nullptr);

    TProxyParams Params() const;
    void accept() override;

private:
    void ShowParams(const TProxyParams& params);
    void UpdateEnabled();
    void TakeSystemProxy();

    QCheckBox* UseProxy;
    QWidget* Panel;
    QLineEdit* Server;
    QToolButton* SystemProxy;
    QLineEdit* Port;
    QLineEdit* UserName;
    QLineEdit* Password;
    QCheckBox* UseWinInet;
    QCheckBox* XmlFormat;
};

} // namespace orv

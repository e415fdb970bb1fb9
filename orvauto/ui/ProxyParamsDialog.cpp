/*
 * Edits the proxy and rate-format settings in a dialog. The constructor reads them from the
 * program settings and shows them. Checkbox toggles re-run UpdateEnabled, which builds Params from
 * the controls and enables fields through ProxyPanelEnabled and ProxyAddressEnabled. accept writes
 * Params back before closing, while Cancel writes nothing. The button beside the address fills the
 * server and port from the system Internet settings.
 */
#include "orvauto/ui/ProxyParamsDialog.h"

#include "foundation/run/ProgramRun.h"
#include "orvauto/rates/SystemProxy.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv {

namespace {

QLineEdit* Field(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

} // namespace

// The server, system-proxy button, port, user name, password and WININET box are children of
// Panel, so UpdateEnabled reaches them through Panel. XmlFormat and UseProxy sit outside Panel and
// stay enabled.
TProxyParamsDialog::TProxyParamsDialog(QWidget* parent)
    : QDialog(parent), UseProxy(new QCheckBox(
                           QString::fromUtf8("Подключение к Internet через прокси-сервер"), this)),
      Panel(new QWidget(this)), Server(Field(Panel, "edtProxyServer")),
      SystemProxy(new QToolButton(Panel)), Port(Field(Panel, "edtProxyPort")),
      UserName(Field(Panel, "edtProxyUserName")), Password(Field(Panel, "edtProxyPassword")),
      UseWinInet(
          new QCheckBox(QString::fromUtf8("Использовать WININET - Windows Internet"), Panel)),
      XmlFormat(new QCheckBox(QString::fromUtf8("XML-формат"), this)) {
    setObjectName("TProxyParamsDialog");
    setWindowTitle(QString::fromUtf8("Настройка подключения через прокси-сервер"));
    UseProxy->setObjectName("cbUseProxy");
    Panel->setObjectName("pnlProxy");
    SystemProxy->setObjectName("btnSystemProxy");
    SystemProxy->setText("...");
    SystemProxy->setToolTip(QString::fromUtf8("Получить из настройки Internet Панели Управления"));
    Password->setEchoMode(QLineEdit::Password);
    UseWinInet->setObjectName("cbUseWinInet");
    XmlFormat->setObjectName("cbXmlFormat");
    XmlFormat->setToolTip(QString::fromUtf8("XML-формат курсов валют"));

    auto* grid = new QGridLayout(Panel);
    // The 18-pixel left margin indents the panel under the UseProxy checkbox.
    grid->setContentsMargins(18, 0, 0, 0);
    grid->addWidget(new QLabel(QString::fromUtf8("Адрес:"), Panel), 0, 0);
    grid->addWidget(Server, 0, 1);
    grid->addWidget(SystemProxy, 0, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("Порт:"), Panel), 1, 0);
    grid->addWidget(Port, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("Пользователь:"), Panel), 2, 0);
    grid->addWidget(UserName, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QString::fromUtf8("Пароль:"), Panel), 3, 0);
    grid->addWidget(Password, 3, 1, 1, 2);
    grid->addWidget(UseWinInet, 4, 0, 1, 3);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QString::fromUtf8("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("btnOK");
    // OK is the default button, so pressing Enter accepts and saves.
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QString::fromUtf8("Отмена"), QDialogButtonBox::RejectRole);
    cancel->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(UseProxy);
    layout->addWidget(Panel);
    layout->addWidget(XmlFormat);
    layout->addWidget(buttons);
    setMinimumWidth(420);

    connect(UseProxy, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(UseWinInet, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(SystemProxy, &QToolButton::clicked, this, [this] { TakeSystemProxy(); });

    TProxyParams params;
    if (const TProgIni* ini = ProgIni())
        params = ReadProxyParams(*ini);
    // ShowParams ends with UpdateEnabled, so the enabled state matches the loaded values from the
    // start.
    ShowParams(params);
}

void TProxyParamsDialog::ShowParams(const TProxyParams& p) {
    UseProxy->setChecked(p.UseProxy);
    UseWinInet->setChecked(p.UseWinInet);
    XmlFormat->setChecked(p.CbrXmlFormat);
    Server->setText(QString::fromStdString(p.Server));
    Port->setText(QString::fromStdString(p.Port));
    UserName->setText(QString::fromStdString(p.UserName));
    Password->setText(QString::fromStdString(p.Password));
    UpdateEnabled();
}

TProxyParams TProxyParamsDialog::Params() const {
    TProxyParams p;
    p.UseProxy = UseProxy->isChecked();
    p.UseWinInet = UseWinInet->isChecked();
    p.CbrXmlFormat = XmlFormat->isChecked();
    p.Server = Server->text().toStdString();
    p.Port = Port->text().toStdString();
    p.UserName = UserName->text().toStdString();
    p.Password = Password->text().toStdString();
    return p;
}

// State is read back from the controls through Params rather than from a stored copy, so it always
// matches what is shown.
void TProxyParamsDialog::UpdateEnabled() {
    const TProxyParams p = Params();
    // The first pass covers every child of the panel, including its labels.
    for (QWidget* child : Panel->findChildren<QWidget*>())
        child->setEnabled(ProxyPanelEnabled(p));
    // The second pass overrides the first for the address fields, so they follow
    // ProxyAddressEnabled even where the panel rule disagrees.
    for (QWidget* address : {static_cast<QWidget*>(Server), static_cast<QWidget*>(SystemProxy),
                             static_cast<QWidget*>(Port)})
        address->setEnabled(ProxyAddressEnabled(p));
}

void TProxyParamsDialog::TakeSystemProxy() {
    const auto proxy = InternetSettingsProxy();
    // When no system proxy is found, the fields stay as they are.
    if (!proxy)
        return;
    // Checking UseProxy emits toggled only when it actually changes, and that re-runs
    // UpdateEnabled. The user name and password are left untouched.
    UseProxy->setChecked(true);
    Server->setText(QString::fromStdString(proxy->Host));
    Port->setText(QString::fromStdString(proxy->Port));
}

void TProxyParamsDialog::accept() {
    // Without a settings file nothing is written, but the dialog still closes as accepted.
    if (TProgIni* ini = ProgIni())
        WriteProxyParams(*ini, Params());
    QDialog::accept();
}

} // namespace orv

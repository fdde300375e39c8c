#pragma once
// Deployment settings of the library: the connection it opens by itself before
// the host binds it (only then), the password of the application's role, and
// the time a selection criterion typed by the user may run.
// They come from the environment or from a configuration file readable only by
// its owner; nothing of them is built in, logged or shown.
#include <QHash>
#include <QString>

struct LibrarySettings {
    QString serverName;    // connection string or database name
    QString userName;
    QString password;
    QString rolePassword;  // password of the role zorva_user
    // Milliseconds a statement carrying a user's criterion may run (filter,
    // its test, title sorts); a value that is no whole number from 1 to
    // 3600000 keeps the default.
    int criterionTimeoutMs = 30000;
    // The text printer: base pitch, code page, lp program and print queue
    // (empty: their defaults).
    QString cpiPadrao;
    QString paginaCodigo;
    QString programaLp;
    QString programaLpstat;
    QString filaImpressao;
    // Writing a payment part's account or PIX key into the supplier's register
    // needs the employee's right ALTERA_CONTA_FORNECEDOR and leaves a row in
    // ZORVA_MAT.LOG_CONTA_FORNECEDOR (value 1; anything else: off).
    bool direitoContaFornecedor = false;
    // The device each serial port "COMn" of the host's settings stands for, by n.
    QHash<int, QString> portasCom;

    // ZORVA_FIN_SERVER, ZORVA_FIN_USER, ZORVA_FIN_PASSWORD, ZORVA_FIN_ROLE_PASSWORD
    // override the file given by ZORVA_FIN_CONFIG (default
    // ~/.config/zorva/zorvafin.conf, keys server_name, user_name, password,
    // role_password). A file that others can read is refused.
    // ZORVA_FIN_LIMITE_CRITERIO_MS, ZORVA_FIN_CPI_PADRAO, ZORVA_FIN_PAGINA_CODIGO,
    // ZORVA_FIN_LP, ZORVA_FIN_LPSTAT and ZORVA_FIN_FILA (keys
    // limite_criterio_ms, cpi_padrao, pagina_codigo, lp, lpstat, fila) likewise, ZORVA_FIN_DIREITO_CONTA_FORNECEDOR
    // (key direito_conta_fornecedor) and ZORVA_FIN_COM<n> (key com<n>).
    static LibrarySettings load();
};

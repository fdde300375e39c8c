#pragma once
// The host's side of a return reading: the bank's export, called with the
// host's own return screen the way the ERP's screen calls it, and the rows
// listed as a text table.
#include <zorva/TF_Processar_Retorno.h>
#include <zorva/errors.h>
#include <zorva/exports.h>

#include <QStringList>
#include <vector>

// The banks a return file can be read for, as the exports name them.
inline QStringList BancosRetorno()
{
    return {QStringLiteral("brasil"), QStringLiteral("cnab240"), QStringLiteral("bradescocnab240"),
            QStringLiteral("real"),   QStringLiteral("hsbc"),    QStringLiteral("itau"),
            QStringLiteral("santander"), QStringLiteral("bradesco"), QStringLiteral("unibanco"),
            QStringLiteral("safra")};
}

// The name of the bank's return export; Exception for a bank without one.
inline QByteArray ExportRetorno(const QString& banco)
{
    const QString nome = banco.trimmed().toLower();
    if (!BancosRetorno().contains(nome))
        throw Exception(QStringLiteral("Banco de retorno desconhecido: %1 (use %2)")
                            .arg(banco, BancosRetorno().join(QStringLiteral(", "))));
    return "ex_processar_retorno_" + nome.toLatin1();
}

// Reads the file into the screen through the bank's export, as the host's
// screen calls it: the address of the variable that holds the screen. The
// library's errors reach the caller unchanged.
inline void ProcessarArquivoRetorno(ProcessarRetornoProc exportacao, const QString& arquivo,
                                    TF_Processar_Retorno& tela)
{
    tela.Edit2->setText(arquivo);
    TF_Processar_Retorno* variavel = &tela;
    exportacao(&variavel);
}

// The screen's mode, caption and button, then its rows as an aligned table.
inline QString TabelaRetorno(const TF_Processar_Retorno& tela)
{
    const TRetornoDataSet& q = *tela.Q_Retorno;
    QString out = QStringLiteral("Modo: %1 (%2)  Processa Retorno: %3\n")
                      .arg(tela.ModoRetorno)
                      .arg(tela.Label8->text(), tela.b_processa->isEnabled() ? QStringLiteral("habilitado")
                                                                            : QStringLiteral("desabilitado"));
    if (!q.Active())
        return out;
    const int colunas = q.FieldCount();
    std::vector<QStringList> linhas(1);
    for (int c = 0; c < colunas; ++c)
        linhas[0] << q.Field(c)->FieldName();
    for (int r = 0; r < q.StoredRowCount(); ++r) {
        QStringList l;
        for (int c = 0; c < colunas; ++c) {
            const Variant& v = q.StoredValue(r, c);
            const TFieldType t = q.Field(c)->DataType();
            if (VarIsNull(v))
                l << QString();
            else if (t == TFieldType::Date)
                l << v.toDate().toString(formatSettings().qtDateFormat());
            else if (t == TFieldType::BCD)
                l << VarToCurrency(v).toString(2, formatSettings().DecimalSeparator);
            else
                l << VarToStr(v);
        }
        linhas.push_back(l);
    }
    std::vector<int> larguras(size_t(colunas), 0);
    for (const QStringList& l : linhas)
        for (int c = 0; c < colunas; ++c)
            larguras[size_t(c)] = qMax(larguras[size_t(c)], int(l[c].size()));
    for (const QStringList& l : linhas) {
        QString s;
        for (int c = 0; c < colunas; ++c)
            s += (c ? QStringLiteral("  ") : QString()) + l[c].leftJustified(larguras[size_t(c)]);
        while (s.endsWith(u' '))
            s.chop(1);
        out += s + u'\n';
    }
    out += QStringLiteral("%1 linha(s)\n").arg(q.StoredRowCount());
    return out;
}

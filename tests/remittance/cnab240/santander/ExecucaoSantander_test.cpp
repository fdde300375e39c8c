// The Santander run against the database on its sample batch: the file is the
// one built by hand from the layout tables (data/PG140300.TXT), passes the
// checker, carries what the batch pays and is recorded as sent; items the file
// cannot carry go to the log and nothing is written; a batch without items
// writes nothing and says so; and the file comes back as the bank's return
// onto the items it was written from.
#include "platform/app/Cp1252.h"
#include "remittance/cnab240/U_GeraPagamentoEletronicoSantander.h"
#include "remittance/support/ExecucaoBanco.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/ProcessarRetornoHost.h>
#include <zorva/TF_Processar_Retorno.h>
#include <zorva/errors.h>

#include <map>

#include "QtPrinters.h"

namespace {

constexpr int LoteSantander = 33;

class ExecucaoSantander : public execucao_banco::Execucao {
protected:
    QStringList remessa()
    {
        Tela tela(LoteSantander);
        TEscritorSantander escritor;
        Executa(tela, escritor);
        QFile f(dir.filePath(QStringLiteral("PG140300.TXT")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

TEST_F(ExecucaoSantander, SampleBatchIsTheHandBuiltFileAndIsRecordedAsSent)
{
    Tela tela(LoteSantander);
    TEscritorSantander escritor;
    Executa(tela, escritor);
    const QString caminho = dir.filePath(QStringLiteral("PG140300.TXT"));
    ASSERT_EQ(Arquivos(), QStringList{QStringLiteral("PG140300.TXT")});
    ConfereArquivo(caminho, QStringLiteral(ZORVA_TESTDATA_DIR "/PG140300.TXT"));
    EXPECT_EQ(EstadoDoLote(LoteSantander), QStringLiteral("E|PG140300|1"));
    EXPECT_EQ(tela.senha.ValorTotalRemessa, Currency::fromString(QStringLiteral("15500.92")));
    EXPECT_EQ(tela.senha.ValorGeradoRemessa, tela.senha.ValorTotalRemessa);
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Arquivo ") + caminho + QStringLiteral(" gerado!")});
}

TEST_F(ExecucaoSantander, ItemsTheFileCannotCarryGoToTheLogAndNothingIsWritten)
{
    // A stored typed line instead of the bar code, a bill's code with a wrong
    // general digit, an agreement too long for segment I, a method this file
    // has no record for.
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET codigo_barra_boleto = NULL, "
                       "linha_digitavel_boleto = '23793381090001234567800123450845921023000084590' "
                       "WHERE id_titulo_pagar_modalidade = 3304"));
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET codigo_barra_boleto = "
                       "'83680000002893700190000123456789012345678901' WHERE id_titulo_pagar_modalidade = 3305"));
    Sql(QStringLiteral("UPDATE zorva_fin.conta_corrente SET codigo_convenio_santander = '0334417001234567890' "
                       "WHERE sequencial_conta_corrente = 33"));
    Sql(QStringLiteral("UPDATE zorva_fin.titulo_pagar_modalidade SET modalidade_pagamento = '13' "
                       "WHERE id_titulo_pagar_modalidade = 3307"));
    Tela tela(LoteSantander);
    TEscritorSantander escritor;
    EXPECT_THROW(Executa(tela, escritor), EAbort);
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Envio do arquivo cancelado !")});
    EXPECT_EQ(Log(), (QStringList{
                         QStringLiteral("3303|Código de convênio Santander 0334417001234567890 da conta: o número do "
                                        "convênio não cabe nas 9 posições do segmento I (OCT)!"),
                         QStringLiteral("3304|Código de barras do pagamento não preenchido!"),
                         QStringLiteral("3305|Código de barras 83680000002893700190000123456789012345678901 com dígito "
                                        "verificador incorreto!"),
                         QStringLiteral("3307|\"Pagamento\" obriga que seja informado a linha digitável do boleto!"),
                         QStringLiteral("3307|Modalidade de pagamento 13 não é aceita no arquivo do Santander!"),
                     }));
    EXPECT_TRUE(Arquivos().isEmpty());
    EXPECT_EQ(EstadoDoLote(LoteSantander), QStringLiteral("A||0"));
}

TEST_F(ExecucaoSantander, ABatchWithoutItemsWritesNothingAndSaysSo)
{
    Sql(QStringLiteral("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
                       "sequencial_conta_corrente, data_pagamento, tipo, situacao) VALUES (3300, 5, 1, 33, '2025-03-14', 'E', 'A')"));
    Tela tela(3300);
    TEscritorSantander escritor;
    EXPECT_THROW(Executa(tela, escritor), EAbort);
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("O lote 3300 não tem pagamentos: nenhum arquivo foi gerado.")});
    EXPECT_TRUE(Arquivos().isEmpty());
    EXPECT_EQ(EstadoDoLote(3300), QStringLiteral("A||0"));
}

QString em(QString linha, int coluna, const QString& texto) { return linha.replace(coluna - 1, texto.size(), texto); }

// The item number the writer put into a payment detail; empty for the other
// records (B, and J-52 with a blank in column 15).
QString itemDoDetalhe(const QString& linha)
{
    if (linha.mid(7, 1) != u"3")
        return QString();
    switch (linha.at(13).toLatin1()) {
    case 'A': return linha.mid(73, 20).trimmed();
    case 'I': return linha.mid(135, 20).trimmed();
    case 'J': return linha.at(14) == u' ' ? QString() : linha.mid(182, 20).trimmed();
    case 'N': return linha.mid(17, 20).trimmed();
    case 'O': return linha.mid(122, 20).trimmed();
    default: return QString();
    }
}

// A return in which the bank has paid some items ("00"), scheduled one ("BD")
// and refused another:
// the reader puts each row on the item, title and payment part it was written
// from.
TEST_F(ExecucaoSantander, ReturnOfTheFileComesBackOntoTheRightItems)
{
    const QStringList linhas = remessa();
    ASSERT_EQ(linhas.size(), 32);
    const std::map<QString, QString> respostas = {
        {"3301", "00"}, {"3302", "AB"}, {"3303", "00"}, {"3304", "00"},
        {"3305", "BD"}, {"3306", "00"}, {"3307", "00"}, {"3308", "00"},
    };
    QStringList retorno;
    for (const QString& linha : linhas) {
        if (linha.mid(7, 1) == u"0") {
            // The bank's file header says it is a return ("2" in column 143).
            retorno << em(linha, 143, QStringLiteral("2"));
            continue;
        }
        const auto r = respostas.find(itemDoDetalhe(linha));
        if (r == respostas.end()) {
            retorno << linha;
            continue;
        }
        // In segment A the bank adds the date it paid.
        const QString resposta = linha.at(13) == u'A' ? em(linha, 155, linha.mid(93, 8)) : linha;
        retorno << em(resposta, 231, r->second.leftJustified(10));
    }
    const QString caminho = dir.filePath(QStringLiteral("RETORNO.RET"));
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(toCp1252(retorno.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }

    TF_Processar_Retorno tela;
    tela.Edit2->setText(caminho);
    ASSERT_NO_THROW(ProcessarRetornoSantander(tela)) << qPrintable(dialogos.messages().join(u'|'));

    TDataSet& q = *tela.Q_Retorno;
    std::map<QString, QString> situacoes;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString item = q.FieldByName(QStringLiteral("NUMERO_PAGAMENTO"))->AsString();
        ASSERT_TRUE(respostas.count(item)) << qPrintable(item);
        EXPECT_EQ(q.FieldByName(QStringLiteral("NUMERO_TITULO"))->AsString(), item) << qPrintable(item);
        EXPECT_EQ(q.FieldByName(QStringLiteral("ID_TITULO_PAGAR_MODALIDADE"))->AsString(), item) << qPrintable(item);
        EXPECT_TRUE(situacoes.emplace(item, q.FieldByName(QStringLiteral("SITUACAO"))->AsString()).second)
            << "item " << qPrintable(item) << " lido duas vezes";
    }
    const std::map<QString, QString> esperadas = {
        {"3301", "OK"}, {"3302", "REJEITADO"}, {"3303", "OK"}, {"3304", "OK"},
        {"3305", "OK"}, {"3306", "OK"}, {"3307", "OK"}, {"3308", "OK"},
    };
    EXPECT_EQ(situacoes, esperadas);
    EXPECT_EQ(tela.ModoRetorno, 0);
    EXPECT_TRUE(tela.b_processa->isEnabled());

    // The scheduled item stays with the bank, sent and unanswered: it is
    // neither settled nor free to go again; the refused one is.
    tela.MostraLeitura(QStringLiteral("santander"));
    ProcessaRetorno(tela);
    EXPECT_EQ(Valor(QStringLiteral("SELECT string_agg(sequencial_item_pagamento || '=' || COALESCE(retorno, '-'), ' ' "
                                   "ORDER BY sequencial_item_pagamento) FROM zorva_fin.item_pagamento_eletronico "
                                   "WHERE sequencial_pagamento = %1").arg(LoteSantander)),
              QStringLiteral("3301=O 3302=R 3303=O 3304=O 3305=- 3306=O 3307=O 3308=O"));
}

}  // namespace

// Safra's run on the sample batch: the hand-built file, the checks, the
// recording, a batch without items, and the file come back as the bank's return
// onto the items it was written from.
#include "remittance/safra/U_GeraPagamentoEletronicoSafra.h"
#include "remittance/support/ExecucaoBanco.h"
#include "returns/ProcessarRetorno.h"

#include <zorva/TF_Processar_Retorno.h>

#include <map>

#include "QtPrinters.h"

namespace {

constexpr int LoteSafra = 422;

class ExecucaoSafra : public execucao_banco::Execucao {
protected:
    QStringList linhas(const QString& caminho) const
    {
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

TEST_F(ExecucaoSafra, SampleBatchGivesTheHandBuiltFileAndIsRecordedAsSent)
{
    Tela tela(LoteSafra);
    TEscritorSafra escritor;
    Executa(tela, escritor);
    const QString caminho = dir.filePath(QStringLiteral("PG140300.REM"));
    EXPECT_EQ(Arquivos(), QStringList{QStringLiteral("PG140300.REM")});
    ConfereArquivo(caminho, QStringLiteral(ZORVA_TESTDATA_DIR "/PG140300.REM"));
    EXPECT_EQ(EstadoDoLote(LoteSafra), QStringLiteral("E|PG140300|1"));
    EXPECT_EQ(dialogos.messages(), QStringList{QStringLiteral("Arquivo ") + caminho + QStringLiteral(" gerado !")});
    EXPECT_EQ(tela.senha.ValorTotalRemessa, Currency::fromString(QStringLiteral("15315.35")));
    EXPECT_EQ(tela.senha.ValorGeradoRemessa, tela.senha.ValorTotalRemessa);
}

TEST_F(ExecucaoSafra, ABatchWithoutItemsNamesWritesAndRecordsNothing)
{
    Sql(QStringLiteral("INSERT INTO zorva_fin.pagamento_eletronico (sequencial_pagamento, numero_pagamento, codigo_empresa, "
                       "sequencial_conta_corrente, data_pagamento, tipo, situacao) VALUES (4220, 43, 1, 422, '2025-03-17', 'E', 'A')"));
    // Not even a file of the name it would take is asked about.
    QFile existente(dir.filePath(QStringLiteral("PG140300.REM")));
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.close();
    Tela tela(4220);
    TEscritorSafra escritor;
    Executa(tela, escritor);
    EXPECT_TRUE(dialogos.messages().isEmpty()) << qPrintable(dialogos.messages().join(u'\n'));
    EXPECT_EQ(Arquivos(), QStringList{QStringLiteral("PG140300.REM")});
    EXPECT_EQ(EstadoDoLote(4220), QStringLiteral("A||0"));
}

QString em(QString linha, int coluna, const QString& texto) { return linha.replace(coluna - 1, texto.size(), texto); }

TEST_F(ExecucaoSafra, TheBanksReturnOfTheFileComesBackOntoItsItems)
{
    Tela tela(LoteSafra);
    TEscritorSafra escritor;
    Executa(tela, escritor);
    const QStringList remessa = linhas(dir.filePath(QStringLiteral("PG140300.REM")));
    ASSERT_EQ(remessa.size(), 8);

    // What the bank answers per item: its layout letter and occurrence code,
    // and the situation the screen must show. 4225 was settled before.
    struct Resposta {
        QString letra;
        QString ocorrencia;
        QString situacao;
    };
    const std::map<QString, Resposta> respostas = {
        {"4221", {"L", "00", "OK"}}, {"4222", {"L", "11", "REJEITADO"}}, {"4223", {"C", "00", ""}},
        {"4224", {"K", "00", "OK"}}, {"4225", {"L", "00", ""}},          {"4229", {"L", "00", "OK"}},
    };
    Sql(QStringLiteral("UPDATE zorva_fin.item_pagamento_eletronico SET retorno = 'O' WHERE sequencial_item_pagamento = 4225"));

    QStringList retorno{em(remessa.first(), 2, QStringLiteral("2"))};
    QStringList esperados;
    for (qsizetype i = 1; i + 1 < remessa.size(); ++i) {
        QString l = remessa[i];
        const QString item = QString::number(l.mid(38, 24).toLongLong());
        const Resposta& r = respostas.at(item);
        l = em(l, 108, r.letra);
        l = em(l, 109, r.ocorrencia);
        if (r.ocorrencia == u"11")
            l = em(em(l, 166, QStringLiteral("001") + QString(105, u' ')), 169, QStringLiteral("002"));
        // The payee's account, the amount and the date the bank paid, where
        // the letter puts them.
        if (r.letra == u"L") {
            l = em(l, 247, l.mid(142, 10) + QStringLiteral("000") + l.mid(155, 10));
            l = em(l, 218, l.mid(366, 13));
            l = em(l, 385, QStringLiteral("170325"));
        } else if (r.letra == u"C") {
            l = em(l, 346, QString(17, u'0'));
        } else if (r.letra == u"K") {
            l = em(l, 358, l.mid(366, 13));
            l = em(l, 371, QStringLiteral("170325"));
        }
        retorno << l;
        if (item != u"4225")
            esperados << item;
    }
    retorno << remessa.last();
    const QString caminho = dir.filePath(QStringLiteral("RETORNO.RET"));
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((retorno.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }

    TF_Processar_Retorno retornoTela;
    retornoTela.Edit2->setText(caminho);
    ProcessarRetornoSafra(retornoTela);

    TDataSet& q = *retornoTela.Q_Retorno;
    ASSERT_EQ(q.RecordCount(), esperados.size());
    int n = 0;
    for (q.First(); !q.Eof(); q.Next(), ++n) {
        const QString item = esperados[n];
        const std::string caso = "item " + item.toStdString();
        const Resposta& r = respostas.at(item);
        EXPECT_EQ(q.FieldByName("NUMERO_PAGAMENTO")->AsString(), item) << caso;
        const bool transferencia = item == u"4229";
        EXPECT_EQ(q.FieldByName("TIPO")->AsString(), transferencia ? QStringLiteral("X") : QStringLiteral("D")) << caso;
        EXPECT_EQ(q.FieldByName("ID_TITULO_PAGAR_MODALIDADE")->AsString(), transferencia ? QStringLiteral("0") : item) << caso;
        EXPECT_EQ(q.FieldByName("SITUACAO")->AsString(), r.situacao) << caso;
        EXPECT_EQ(q.FieldByName("DATA_PAGAMENTO")->IsNull(), r.situacao != u"OK") << caso;
    }
}

}  // namespace

// What every reader shares: conversions of item numbers, amounts and dates,
// the file read in Windows-1252, and the lookups against the database.
#include "RetornoTeste.h"

#include "returns/LeitorRetorno.h"
#include "returns/ProcessarRetorno.h"

#include <QFile>

#include <optional>

namespace {

using namespace retorno;

TEST(NumeroItemTeste, SoDigitosDeAteVinteAlgarismos)
{
    struct Caso {
        const char* nome;
        QString texto;
        std::optional<QString> esperado;
    };
    const Caso casos[] = {
        {"simples", "101", "101"},
        {"brancos e zeros à esquerda", "  000101 ", "101"},
        {"zero", "0000", "0"},
        {"vazio", "", std::nullopt},
        {"letras", "12A", std::nullopt},
        {"sinal", "-5", std::nullopt},
        {"decimal", "12,0", std::nullopt},
        {"vinte algarismos, além de 64 bits", "98765432109876543210", "98765432109876543210"},
        {"vinte e um algarismos: fora da chave", "198765432109876543210", std::nullopt},
        {"zeros à esquerda não contam", "000000098765432109876543210", "98765432109876543210"},
        {"vinte e um significativos com zeros à esquerda", "00000198765432109876543210", std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NumeroItem(c.texto), c.esperado) << c.nome;
    EXPECT_EQ(SomenteNumerosValor("NR 000101"), "101");
    EXPECT_EQ(SomenteNumerosValor("SEM"), "0");
}

TEST(ValorTeste, CentavosExatosOuErroDeConversao)
{
    EXPECT_EQ(ValorCentavos("000000000012345"), Currency::fromCents(12345));
    EXPECT_EQ(ValorCentavos("999999999999999"), Currency::fromCents(999999999999999));
    EXPECT_EQ(ValorUnidadesDecimais("00000123", "45"), Currency::fromCents(12345));
    for (const char* ruim : {"", "   ", "12A", "-100", "1,00"})
        EXPECT_THROW(ValorCentavos(ruim), EConvertError) << ruim;
    EXPECT_THROW(ValorUnidadesDecimais("", "45"), EConvertError);
    EXPECT_THROW(ValorUnidadesDecimais("123", ""), EConvertError);
}

TEST(DataTeste, Formatos)
{
    struct Caso {
        const char* texto;
        FormatoData formato;
        QDate esperado;
    };
    const int ano = QDate::currentDate().year();
    const int inicioJanela = ano - 50;
    auto naJanela = [&](int aa) {
        int a = inicioJanela - inicioJanela % 100 + aa;
        return a < inicioJanela ? a + 100 : a;
    };
    const QString aaJanela = QString::number(inicioJanela % 100).rightJustified(2, u'0');
    const Caso casos[] = {
        {"15032024", FormatoData::DDMMAAAA, QDate(2024, 3, 15)},
        {"31022024", FormatoData::DDMMAAAA, QDate()},
        {"00000000", FormatoData::DDMMAAAA, QDate()},
        {"1503202", FormatoData::DDMMAAAA, QDate()},
        {"2024031 ", FormatoData::AAAAMMDD, QDate()},
        {"20240315", FormatoData::AAAAMMDD, QDate(2024, 3, 15)},
        {"150324", FormatoData::DDMMAA2000, QDate(2024, 3, 15)},
        {"150399", FormatoData::DDMMAA2000, QDate(2099, 3, 15)},
        {"240315", FormatoData::AAMMDD, QDate(naJanela(24), 3, 15)},
    };
    for (const Caso& c : casos) {
        const auto d = LeData(c.texto, c.formato);
        EXPECT_EQ(d.value_or(QDate()), c.esperado) << c.texto;
    }
    // The window's first year and the year before it.
    EXPECT_EQ(LeData("0101" + aaJanela, FormatoData::DDMMAA)->year(), inicioJanela);
    const QString antes = QString::number((inicioJanela + 99) % 100).rightJustified(2, u'0');
    EXPECT_EQ(LeData("0101" + antes, FormatoData::DDMMAA)->year(), inicioJanela + 99);
}

QString segA(const QString& item, const QString& nome = "FORNECEDOR")
{
    return Linha(240).em(1, "001").em(8, "3").em(14, "A").em(21, "001").em(44, nome).em(74, item)
        .em(94, "10032024").em(155, "15032024").em(163, "000000000012345").em(231, "00");
}
QString outra(char registro) { return Linha(240).em(1, "001").em(8, QString(QLatin1Char(registro))); }

retorno::FormatoArquivo formato240()
{
    retorno::FormatoArquivo formato;
    formato.largura = 240;
    return formato;
}
// Opens the reading and announces its details' item numbers as titles' (and
// as transfers' too, when tambemTransferencia).
void anunciaDetalhes(retorno::LeituraRetorno& l, bool tambemTransferencia)
{
    l.Abre();
    l.Antecipa(1, [&](const retorno::LinhaRetorno& linha) -> retorno::LeituraRetorno::Anuncio {
        if (retorno::Copia(linha, 8, 8) != u"3")
            return {};
        return {retorno::LeituraRetorno::Consulta::Titulo, retorno::Campo(linha, 74, 93), tambemTransferencia};
    });
}

class LeituraTeste : public RetornoTeste {
protected:
    void dados() override { itensPadrao(); }
};

TEST_F(LeituraTeste, SegundaLeituraSubstituiAsLinhas)
{
    le(ProcessarRetornoBrasil, {outra('0'), segA("101"), segA("102"), outra('9')});
    ASSERT_EQ(linhas(), 2);
    le(ProcessarRetornoBrasil, {outra('0'), segA("102"), outra('9')});
    confere("segunda leitura", {{{"NUMERO_PAGAMENTO", "102"}}});
}

// Lines end in CR LF, LF or CR; a Ctrl+Z ends the text; bytes are Windows-1252.
TEST_F(LeituraTeste, ArquivoEmWindows1252ComQualquerFimDeLinha)
{
    QByteArray nome = "PAGAMENTO \x80 A\xC7\xC3O \x93X\x94";
    QByteArray linhaA = segA("101").toLatin1();
    linhaA.replace(43, nome.size(), nome);
    QByteArray conteudo = outra('0').toLatin1() + "\n" + linhaA + "\r" + segA("102").toLatin1() + "\r\n"
                          + outra('9').toLatin1() + "\r\n\x1A\r\n" + segA("101").toLatin1() + "\r\n";
    tela_->Edit2->setText(arquivo(conteudo));
    ProcessarRetornoBrasil(*tela_);
    confere("windows-1252", {{{"FORNECEDOR", QString::fromUtf8("PAGAMENTO € AÇÃO “X”")}}, {{"ID", "2"}}});
}

// Every kind of line end, also a lone CR as the file's last byte and an empty
// line between two ends, splits the file where its lines end.
TEST_F(LeituraTeste, FinsDeLinhaEmQualquerPosicao)
{
    const QByteArray c = outra('0').toLatin1(), a = segA("101").toLatin1(), b = segA("102").toLatin1(),
                     f = outra('9').toLatin1();
    struct Caso {
        std::string nome;
        QByteArray conteudo;
    };
    const Caso casos[] = {
        {"CR no último byte", c + "\r" + a + "\r" + b + "\r" + f + "\r"},
        {"CR antes do Ctrl+Z", c + "\r\n" + a + "\r\n" + b + "\r\n" + f + "\r\x1A"},
        {"última linha sem fim", c + "\n" + a + "\n" + b + "\n" + f},
        {"CR CR LF com linha vazia", c + "\r\r\n" + a + "\n\r" + b + "\r\n" + f},
    };
    for (const Caso& caso : casos) {
        tela_->Edit2->setText(arquivo(caso.conteudo));
        ProcessarRetornoBrasil(*tela_);
        confere(caso.nome, {{{"NUMERO_PAGAMENTO", "101"}, {"FORNECEDOR", "FORNECEDOR"}, {"IR1", "00"}},
                            {{"NUMERO_PAGAMENTO", "102"}, {"DATA_PAGAMENTO", "15/03/2024"}}});
    }
}

// Rows that repeat a supplier each hold it as their own line has it, cut to
// the column, and the next row's other supplier is its own.
TEST_F(LeituraTeste, FornecedorRepetidoDeLinhaEmLinha)
{
    const QString nome30 = QStringLiteral("FORNECEDOR COM NOME DE 30 CARA");
    le(ProcessarRetornoBrasil, {outra('0'), segA("101", nome30), segA("102", nome30), segA("104", "OUTRO"), outra('9')});
    confere("repetido", {{{"FORNECEDOR", nome30.left(26)}, {"CAMPO_TOTAL", "1/-/-"}},
                         {{"FORNECEDOR", nome30.left(26)}},
                         {{"FORNECEDOR", "OUTRO"}, {"NUMERO_PAGAMENTO", "104"}}});
}

TEST_F(LeituraTeste, ArquivoQueNaoAbreEsvaziaAGradeEDaErroDeEntradaSaida)
{
    le(ProcessarRetornoBrasil, {outra('0'), segA("101"), outra('9')});
    ASSERT_EQ(linhas(), 1);
    tela_->Edit2->setText(dir_.filePath("nao-existe.txt"));
    EXPECT_THROW(ProcessarRetornoBrasil(*tela_), EInOutError);
    EXPECT_EQ(linhas(), 0);
    EXPECT_FALSE(tela_->b_processa->isEnabled());
}

// The file is read a block at a time: lines that cross from one block into
// the next, a CR LF split between two, come out whole.
TEST_F(LeituraTeste, LinhasQueAtravessamOsBlocosDoArquivo)
{
    QByteArray conteudo = outra('0').toLatin1() + "\r\n";
    const int detalhes = 5000;
    for (int i = 0; i < detalhes; ++i)
        conteudo += segA(QString::number(100000 + i)).toLatin1() + (i % 3 == 0 ? "\r" : "\r\n");
    conteudo += outra('9').toLatin1() + "\r\n";
    ASSERT_GT(conteudo.size(), (1 << 20) + 1000);
    tela_->Edit2->setText(arquivo(conteudo));
    retorno::FormatoArquivo formato;
    formato.largura = 240;
    retorno::LeituraRetorno l(*tela_, 0, formato);
    l.Abre();
    ASSERT_EQ(l.NumeroLinhas(), detalhes + 2);
    l.LeLinha();
    for (int i = 0; i < detalhes; ++i) {
        const retorno::LinhaRetorno linha = l.LeLinha();
        ASSERT_EQ(linha.size(), 240) << i;
        ASSERT_EQ(retorno::Campo(linha, 74, 93), QString::number(100000 + i)) << i;
    }
    EXPECT_EQ(retorno::Copia(l.LeLinha(), 8, 8), u"9");
}

// A file changed after it was checked is not read as it now stands: the
// reading ends with an input error and the grid is left empty.
TEST_F(LeituraTeste, ArquivoAlteradoDuranteALeitura)
{
    le(ProcessarRetornoBrasil, {outra('0'), segA("101"), outra('9')});
    ASSERT_EQ(linhas(), 1);
    const QString nome = arquivo((QStringList{outra('0'), segA("101"), segA("102"), outra('9')}.join("\r\n") + "\r\n")
                                     .toLatin1());
    tela_->Edit2->setText(nome);
    retorno::FormatoArquivo formato;
    formato.largura = 240;
    retorno::LeituraRetorno l(*tela_, 0, formato);
    l.Abre();
    {
        QFile f(nome);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(242 + 73));
        f.write("9");  // the first detail's item number, in place
    }
    EXPECT_THROW(l.Antecipa(1, [](const retorno::LinhaRetorno&) { return retorno::LeituraRetorno::Anuncio{}; }),
                 EInOutError);
    EXPECT_EQ(linhas(), 0);
    EXPECT_FALSE(tela_->b_processa->isEnabled());
}

// Item numbers are exact digit strings: twenty digits with leading zeros match
// the key, and numbers past the key column's range or past 64 bits match
// nothing and raise nothing.
TEST_F(LeituraTeste, NumerosDeItemLongos)
{
    item("999999999999999", "999999999999998", "999999999999997");
    le(ProcessarRetornoBrasil, {outra('0'), segA("00000999999999999999"), segA("99999999999999999999"),
                                segA("9223372036854775808"), segA("1000000000000000"), outra('9')});
    confere("números longos", {{{"ID", "1"}, {"NUMERO_PAGAMENTO", "00000999999999999999"},
                                {"NUMERO_TITULO", "999999999999998"},
                                {"ID_TITULO_PAGAR_MODALIDADE", "999999999999997"}}});
}

// The lookups ask for each number once, as its digits without leading zeros,
// twenty digits and zeros inside a number included.
TEST_F(LeituraTeste, ConsultasPedemCadaNumeroUmaVezSemZerosAEsquerda)
{
    std::vector<QStringList> blocos;
    std::vector<QStringList> deTransferencias;
    const BuscaDeBloco antes = DefineBuscaDeBloco([&](const QString& sql, const QStringList& bloco) {
        (sql.contains("item_pagamento_transferencia") ? deTransferencias : blocos).push_back(bloco);
        return LinhasAchadas{3, {}};
    });
    le(ProcessarRetornoBrasil, {outra('0'), segA("0101"), segA("10000000000000000005"), segA("101"),
                                segA("00000999999999999999"), segA("90000000000000000000"), segA("0"),
                                segA("000"), outra('9')});
    DefineBuscaDeBloco(antes);
    ASSERT_EQ(blocos.size(), 1u);
    EXPECT_EQ(blocos[0], QStringList({"101", "10000000000000000005", "999999999999999", "90000000000000000000",
                                      "0"}));
    // A bare number may be a transfer's of a file written before the mark.
    EXPECT_EQ(deTransferencias, blocos);
}

// What a lookup found reaches the grid as the database gave it, whatever the
// key's form: a plain number, one with leading zeros, one of 19 digits, a
// negative one, one with decimals, none.
TEST_F(LeituraTeste, ChavesAchadasChegamComoOBancoAsDeu)
{
    const BuscaDeBloco antes = DefineBuscaDeBloco([&](const QString& sql, const QStringList& bloco) {
        LinhasAchadas r{3, {}};
        if (sql.contains("item_pagamento_transferencia"))
            return r;
        const std::vector<std::pair<Variant, Variant>> achados = {
            {Variant(QStringLiteral("9101")), Variant(QStringLiteral("7"))},
            {Variant(QStringLiteral("0042")), Variant(QStringLiteral("0008"))},
            {Variant(QStringLiteral("1234567890123456789")), Variant(QStringLiteral("-5"))},
            {Variant(QStringLiteral("12.50")), Variant(QStringLiteral("3.00"))},
            {Variant(), Variant(QStringLiteral("9"))}};
        for (const QString& n : bloco) {
            const size_t i = size_t(n.toInt() - 101);
            if (i < achados.size())
                r.valores.insert(r.valores.end(), {Variant(n), achados[i].first, achados[i].second});
        }
        return r;
    });
    le(ProcessarRetornoBrasil, {outra('0'), segA("101"), segA("102"), segA("103"), segA("104"), segA("105"), outra('9')});
    DefineBuscaDeBloco(antes);
    confere("chaves", {{{"NUMERO_TITULO", "9101"}, {"ID_TITULO_PAGAR_MODALIDADE", "7"}},
                       {{"NUMERO_TITULO", "0042"}, {"ID_TITULO_PAGAR_MODALIDADE", "0008"}},
                       {{"NUMERO_TITULO", "1234567890123456789"}, {"ID_TITULO_PAGAR_MODALIDADE", "-5"}},
                       {{"NUMERO_TITULO", "12"}, {"ID_TITULO_PAGAR_MODALIDADE", "3"}},
                       {{"NUMERO_TITULO", ""}, {"ID_TITULO_PAGAR_MODALIDADE", "9"}}});
}

// Each line finds its own item whatever the order of the numbers, a number
// named twice or with leading zeros included, with lines between that find
// nothing (no such item, or one already settled).
TEST_F(LeituraTeste, NumerosRepetidosEForaDeOrdem)
{
    le(ProcessarRetornoBrasil, {outra('0'), segA("104"), segA("101"), segA("999"), segA("0101"), segA("103"),
                                segA("102"), segA("104"), outra('9')});
    confere("fora de ordem", {{{"NUMERO_PAGAMENTO", "104"}, {"NUMERO_TITULO", "9104"}},
                              {{"NUMERO_PAGAMENTO", "101"}, {"NUMERO_TITULO", "9101"}},
                              {{"NUMERO_PAGAMENTO", "0101"}, {"NUMERO_TITULO", "9101"}},
                              {{"NUMERO_PAGAMENTO", "102"}, {"NUMERO_TITULO", "9102"}},
                              {{"NUMERO_PAGAMENTO", "104"}, {"NUMERO_TITULO", "9104"}}});
}

// Lookups asked in another order than the lines announced them, or for a
// number no line announced, find the same items.
TEST_F(LeituraTeste, ConsultasForaDaOrdemDosAnuncios)
{
    tela_->Edit2->setText(arquivo((QStringList{outra('0'), segA("101"), segA("102"), segA("103"), segA("104"),
                                               segA("101"), segA("102"), outra('9')}
                                       .join("\r\n") + "\r\n").toLatin1()));
    retorno::LeituraRetorno l(*tela_, 0, formato240());
    anunciaDetalhes(l, false);
    struct Caso {
        const char* numero;
        const char* titulo;  // nullptr: nothing found
    };
    const Caso casos[] = {{"104", "9104"}, {"101", "9101"}, {"0102", "9102"}, {"103", nullptr},
                          {"105", nullptr}, {"00000000000000000104", "9104"}, {"102", "9102"}, {"101", "9101"}};
    for (const Caso& c : casos) {
        const auto achado = l.ItemTitulo(c.numero, true);
        EXPECT_EQ(achado.has_value(), c.titulo != nullptr) << c.numero;
        if (achado && c.titulo) {
            EXPECT_EQ(achado->titulo, c.titulo) << c.numero;
        }
    }
}

// A failing lookup is no "no match": the reading ends with the database's error.
TEST_F(LeituraTeste, FalhaNaConsultaEncerraALeitura)
{
    tela_->b_processa->setEnabled(true);
    sql("alter table zorva_fin.item_pagamento_eletronico rename to item_pagamento_eletronico_x");
    try {
        le(ProcessarRetornoBrasil, {outra('0'), segA("101"), outra('9')});
        ADD_FAILURE() << "sem erro";
    } catch (const EDatabaseError&) {
    }
    sql("alter table zorva_fin.item_pagamento_eletronico_x rename to item_pagamento_eletronico");
    EXPECT_EQ(linhas(), 0);
    EXPECT_FALSE(tela_->b_processa->isEnabled());
}

// Inside a transaction of the host's, a failed lookup leaves it usable.
TEST_F(LeituraTeste, FalhaDentroDeTransacaoDoHostNaoAPerde)
{
    db_->StartTransaction();
    sql("alter table zorva_fin.item_pagamento_eletronico rename to item_pagamento_eletronico_x");
    EXPECT_THROW(le(ProcessarRetornoBrasil, {outra('0'), segA("101"), outra('9')}), EDatabaseError);
    sql("alter table zorva_fin.item_pagamento_eletronico_x rename to item_pagamento_eletronico");
    EXPECT_FALSE(db_->InFailedTransaction());
    le(ProcessarRetornoBrasil, {outra('0'), segA("101"), outra('9')});
    EXPECT_EQ(linhas(), 1);
    db_->Rollback();
}

// Every column of every row of the grid, a row a text.
QStringList grade(TDataSet& q)
{
    QStringList r;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList colunas;
        for (int i = 0; i < q.FieldCount(); ++i)
            colunas << q.Field(i)->AsString();
        r << colunas.join(u'|');
    }
    return r;
}

// A return of several blocks of lookups, whose numbers the database answers
// while the lines are read.
class LeituraEmBlocosTeste : public LeituraTeste {
protected:
    static constexpr int Itens = 12000;
    void dados() override
    {
        // Titles 1 to 12,000, each tenth settled; open transfers past them,
        // one of the same amount as its line.
        sql("insert into zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_titulo_pagar,"
            " id_titulo_pagar_modalidade, retorno, sequencial_pagamento) select n, 900000 + n, 500000 + n,"
            " case when n % 10 = 0 then 'O' end, 1 from generate_series(1, " + std::to_string(Itens) + ") n");
        transferencia("20001", "", "123.45");
        transferencia("20002", "", "999.00");
    }
    // The file's lines; the line at ruim (1-based among the details) with an
    // amount that is no number.
    QStringList arquivoDeBlocos(int ruim = 0) const
    {
        QStringList l{outra('0')};
        for (int i = 1; i <= Itens; ++i) {
            QString d = segA(QString::number(i));
            if (i == ruim)
                d.replace(162, 15, QStringLiteral("00000000ABC0000"));
            l << d;
        }
        l << segA("20001") << segA("20002") << segA("99999") << segA("7") << outra('9');
        return l;
    }
};

// The grid is the one a reading inside a transaction of the host's gives
// (there each lookup runs before the lines, under a savepoint of its own),
// and the session is left with nothing on its way.
TEST_F(LeituraEmBlocosTeste, ConsultasNoCaminhoDaoAMesmaGrade)
{
    le(ProcessarRetornoBrasil, arquivoDeBlocos());
    const QStringList fora = grade(*tela_->Q_Retorno);
    EXPECT_FALSE(db_->HasStatementAhead());
    EXPECT_EQ(PQisBusy(conn_), 0);
    EXPECT_EQ(PQtransactionStatus(conn_), PQTRANS_IDLE);
    // Each tenth settled, the transfer of the same amount, the title 7 twice.
    ASSERT_EQ(fora.size(), Itens - Itens / 10 + 1 + 1);
    EXPECT_EQ(valor(5000, "NUMERO_TITULO"), "905555");
    EXPECT_EQ(valor(int(fora.size()) - 2, "NUMERO_TITULO"), "911999");
    EXPECT_EQ(valor(int(fora.size()) - 1, "NUMERO_PAGAMENTO"), "20001");
    EXPECT_EQ(valor(int(fora.size()), "NUMERO_TITULO"), "900007");

    db_->StartTransaction();
    tela_ = std::make_unique<TF_Processar_Retorno>();
    le(ProcessarRetornoBrasil, arquivoDeBlocos());
    const QStringList dentro = grade(*tela_->Q_Retorno);
    db_->Rollback();
    ASSERT_EQ(dentro.size(), fora.size());
    for (qsizetype i = 0; i < fora.size(); ++i)
        ASSERT_EQ(dentro[i], fora[i]) << "linha " << i + 1;
}

// A reading that ends at a faulty line while a lookup is still on its way
// leaves the session free: the next statement and the next reading run.
TEST_F(LeituraEmBlocosTeste, LeituraInterrompidaComConsultaNoCaminho)
{
    // At the third line the second block of titles is on its way.
    EXPECT_THROW(le(ProcessarRetornoBrasil, arquivoDeBlocos(3)), EConvertError);
    EXPECT_FALSE(db_->HasStatementAhead());
    EXPECT_EQ(PQisBusy(conn_), 0);
    const TPgResult r = db_->Execute(QStringLiteral("select count(*) from zorva_fin.item_pagamento_eletronico"));
    EXPECT_EQ(QString::fromUtf8(PQgetvalue(r.get(), 0, 0)), QString::number(Itens));
    le(ProcessarRetornoBrasil, arquivoDeBlocos());
    EXPECT_EQ(linhas(), Itens - Itens / 10 + 2);
}

// Other statements of the session while a block of lookups is on its way
// run after the block is read, a transaction begun meanwhile included (the
// blocks left then run as statements of their own), and the blocks' numbers
// are found as if nothing had come between.
TEST_F(LeituraEmBlocosTeste, OutraInstrucaoComConsultaNoCaminho)
{
    tela_->Edit2->setText(arquivo(arquivoDeBlocos()));
    retorno::LeituraRetorno l(*tela_, 0, formato240());
    anunciaDetalhes(l, true);
    ASSERT_TRUE(db_->HasStatementAhead());
    const TPgResult r = db_->Execute(QStringLiteral("select count(*) from zorva_fin.item_pagamento_transferencia"));
    EXPECT_EQ(QString::fromUtf8(PQgetvalue(r.get(), 0, 0)), "2");
    EXPECT_EQ(l.ItemTitulo("1", true)->titulo, "900001");
    ASSERT_TRUE(db_->HasStatementAhead());
    EXPECT_FALSE(db_->InTransaction());
    db_->StartTransaction();
    // An item no line announced, fetched by itself.
    item("30001", "930001", "530001");
    EXPECT_EQ(l.ItemTitulo("30001", true)->titulo, "930001");
    EXPECT_FALSE(l.ItemTitulo("10", true));
    EXPECT_EQ(l.ItemTitulo("7777", true)->modalidade, "507777");
    EXPECT_EQ(l.ItemTitulo("11999", true)->titulo, "911999");
    EXPECT_EQ(l.ItemTransferencia("20002", true)->valor, Currency::fromCents(99900));
    EXPECT_FALSE(l.ItemTransferencia("1", true));
    EXPECT_FALSE(db_->HasStatementAhead());
    db_->Rollback();
}

// A block sent ahead that the database refuses ends the reading with the
// database's error, and the session is left free.
TEST_F(LeituraEmBlocosTeste, FalhaDeUmBlocoNoCaminho)
{
    {
        tela_->Edit2->setText(arquivo(arquivoDeBlocos()));
        retorno::LeituraRetorno l(*tela_, 0, formato240());
        anunciaDetalhes(l, true);
        EXPECT_EQ(l.ItemTitulo("1", true)->titulo, "900001");
        db_->Execute(QStringLiteral("alter table zorva_fin.item_pagamento_eletronico rename to item_pagamento_eletronico_x"));
        EXPECT_THROW(l.ItemTitulo("5001", true), EDatabaseError);
        EXPECT_FALSE(db_->HasStatementAhead());
        EXPECT_EQ(PQisBusy(conn_), 0);
        db_->Execute(QStringLiteral("alter table zorva_fin.item_pagamento_eletronico_x rename to item_pagamento_eletronico"));
    }
    le(ProcessarRetornoBrasil, arquivoDeBlocos());
    EXPECT_EQ(linhas(), Itens - Itens / 10 + 2);
}

// A line that changes between the split of the file and its reading, by a
// single byte anywhere in it or by two bytes swapped, stops the reading at
// that line with nothing of the file in the grid.
TEST_F(LeituraTeste, LinhaAlteradaDepoisDeConferida)
{
    struct Caso {
        const char* nome;
        qint64 lugar;  // in the third line
        QByteArray bytes;
    };
    const QByteArray detalhe = segA("102").toLatin1();
    const Caso casos[] = {
        {"primeiro byte", 0, "9"},
        {"meio", 100, "Z"},
        {"último byte", 239, "!"},
        {"dois bytes trocados", 43, detalhe.mid(44, 1) + detalhe.mid(43, 1)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_NE(detalhe.mid(c.lugar, c.bytes.size()), c.bytes);
        tela_ = std::make_unique<TF_Processar_Retorno>();
        const QString nome = arquivo(QStringList{outra('0'), segA("101"), segA("102"), outra('9')});
        tela_->Edit2->setText(nome);
        retorno::LeituraRetorno l(*tela_, 0, formato240());
        l.Abre();
        {
            QFile f(nome);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek(2 * 242 + c.lugar));
            ASSERT_EQ(f.write(c.bytes), c.bytes.size());
        }
        l.LeLinha();
        l.LeLinha();
        try {
            l.LeLinha();
            ADD_FAILURE() << "a linha alterada foi lida";
        } catch (const EInOutError& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("foi alterado enquanto era lido (linha 3)"))) << e.Message().toStdString();
        }
        EXPECT_EQ(linhas(), 0);
    }
}

// A block whose numbers lie close together is looked up by the range they
// lie in: the items of that range no line names, open or settled, are left
// out, and each line takes its own item whatever the order of the lines.
// Inside a transaction of the host's (a savepoint a lookup) the same.
class LeituraPorFaixaTeste : public LeituraTeste {
protected:
    void dados() override
    {
        sql("insert into zorva_fin.item_pagamento_eletronico (sequencial_item_pagamento, sequencial_titulo_pagar,"
            " id_titulo_pagar_modalidade, retorno, sequencial_pagamento) select n, 900000 + n, 500000 + n,"
            " case when n % 10 = 0 then 'O' end, 1 from generate_series(1, 400) n");
        transferencia("200", "", "123.45");
        transferencia("201", "", "999.00");
    }
};

TEST_F(LeituraPorFaixaTeste, SoOsNumerosDasLinhas)
{
    // 300 down to 1 but every third: 200 numbers over a range of 300.
    QStringList arquivo{outra('0')};
    std::vector<int> numeros;
    for (int n = 300; n >= 1; --n)
        if (n % 3 != 0) {
            arquivo << segA(QString::number(n));
            numeros.push_back(n);
        }
    arquivo << outra('9');
    for (const bool transacao : {false, true}) {
        SCOPED_TRACE(transacao ? "na transação do programa" : "fora de transação");
        if (transacao)
            db_->StartTransaction();
        tela_ = std::make_unique<TF_Processar_Retorno>();
        le(ProcessarRetornoBrasil, arquivo);
        int linha = 0;
        for (const int n : numeros) {
            if (n % 10 == 0 && n != 200)
                continue;  // settled
            ++linha;
            ASSERT_LE(linha, linhas());
            EXPECT_EQ(valor(linha, "NUMERO_PAGAMENTO"), QString::number(n));
            // The title 200 is settled and the transfer 200 open, of the
            // line's amount: the line may be either's.
            EXPECT_EQ(valor(linha, "NUMERO_TITULO"), n == 200 ? QString() : QString::number(900000 + n)) << n;
            EXPECT_EQ(valor(linha, "SITUACAO"), n == 200 ? QStringLiteral("NÃO IDENTIFICADO") : QStringLiteral("OK")) << n;
        }
        EXPECT_EQ(linhas(), linha);
        if (transacao)
            db_->Rollback();
    }
}

}  // namespace

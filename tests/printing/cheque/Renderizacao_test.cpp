// What a cheque print puts on paper: the words segments, the faces and backs
// on a page grid read back from the bytes sent, the text copies byte for byte.
#include "printing/cheque/RenderizacaoCheque.h"

#include "platform/textprint/TextRender.h"

#include <zorva/RDprint.h>
#include <zorva/errors.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace cheque;
using namespace textprint;

namespace {

// The first n letters of a run of the alphabet: every position tells itself apart.
QString letras(int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar(u'A' + i % 26);
    return s;
}

QString estrelas(int n) { return QString(n, u'*'); }

// The printer's default table.
const CodePage pagina;

struct CasoSegmento {
    const char* nome;
    int tamanho;  // of W
    int inicio, limiteTexto, limitePreenchimento;
    QString texto;
    int posicao;
    bool fechado;
};

TEST(Segmento, FillsAndClosesWhereTheWordsEnd)
{
    const CasoSegmento casos[] = {
        // 9 characters: one empty position, stars from 12 to 55, ")".
        {"nove", 9, 1, 55, 55, letras(9) + estrelas(44) + u')', 57, true},
        // 54 characters end on the last position of the line: not closed.
        {"cinquenta e quatro", 54, 1, 55, 55, letras(54), 56, false},
        {"cinquenta e cinco", 55, 1, 55, 55, letras(55), 56, false},
        // 53: the empty position is 54 and ")" stands at 55 with no star.
        {"cinquenta e tres", 53, 1, 55, 55, letras(53) + u')', 56, true},
        // Line 2 of 54 characters: 53 stars then ")".
        {"segunda linha vazia", 54, 56, 110, 110, estrelas(53) + u')', 112, true},
        {"segunda linha", 70, 56, 110, 110, letras(70).mid(55) + estrelas(38) + u')', 112, true},
        {"comprido demais", 120, 56, 110, 110, letras(110).mid(55), 111, false},
    };
    for (const CasoSegmento& c : casos) {
        const Segmento s = Segment(letras(c.tamanho), c.inicio, c.limiteTexto, c.limitePreenchimento);
        EXPECT_EQ(s.texto, c.texto) << c.nome;
        EXPECT_EQ(s.posicao, c.posicao) << c.nome;
        EXPECT_EQ(s.fechado, c.fechado) << c.nome;
    }
}

struct CasoExtenso {
    const char* nome;
    int tamanho;
    QString valor;
    bool imprimeValor;
    QString linha1, linha2;
    bool cabe;
};

TEST(Extenso, TheTwoLinesOfBothSettings)
{
    const QString v = QStringLiteral("1.234,56");  // V = 8
    const CasoExtenso casos[] = {
        {"nove", 9, {}, false, u'(' + letras(9) + estrelas(44) + u')', u'(' + estrelas(54) + u')', true},
        {"cinquenta e quatro", 54, {}, false, u'(' + letras(54), estrelas(53) + u')', true},
        {"cento e dez", 110, {}, false, u'(' + letras(55), letras(110).mid(55), true},
        {"cento e onze", 111, {}, false, u'(' + letras(55), letras(110).mid(55), false},
        // V = 8: the prefix of 11 characters, words up to position 44.
        {"valor e vinte", 20, v, true, QStringLiteral("(1.234,56)(") + letras(20) + estrelas(22) + u')',
         u'(' + estrelas(57) + u')', true},
        {"valor e sessenta", 60, v, true, QStringLiteral("(1.234,56)(") + letras(44),
         letras(60).mid(44) + estrelas(37) + u')', true},
    };
    for (const CasoExtenso& c : casos) {
        const LinhasExtenso e = ExtensoDoCheque(letras(c.tamanho), c.valor, c.imprimeValor);
        EXPECT_EQ(e.linha1, c.linha1) << c.nome;
        EXPECT_EQ(e.linha2, c.linha2) << c.nome;
        EXPECT_EQ(e.cabe, c.cabe) << c.nome;
    }
}

Leiaute leiauteDuasPorPagina()
{
    Leiaute l;
    l.banco = 1;
    l.quantidadeLinhas = 10;
    l.largura = 40;
    l.quantidadeCheques = 2;
    l.linhaValor = 1, l.colunaValor = 25;
    l.linhaExtenso1 = 3, l.colunaExtenso1 = 2;
    l.linhaExtenso2 = 4, l.colunaExtenso2 = 2;
    l.linhaNominal = 6, l.colunaNominal = 2;
    l.linhaData = 8, l.colunaData = 8;
    l.linhaAno = 8, l.colunaAno = 35;
    return l;
}

DadosFace face(qint64 numero, qint64 centavos, const char* nominal)
{
    DadosFace d;
    d.numero = numero;
    d.valor = Currency::fromCents(centavos);
    d.nominal = QString::fromUtf8(nominal);
    d.data = QDate(2026, 12, 15);
    d.cidade = QStringLiteral("Franca");
    return d;
}

// The pages as the printer puts them: one text line per print line, columns
// of 10 cpi.
std::vector<QStringList> grade(const QByteArray& bytes, const PageFormat& f)
{
    std::vector<QStringList> paginas;
    for (const ReadPage& p : readEscP(bytes, CodePage(), PaperSize::of(f))) {
        QStringList linhas;
        for (int i = 0; i < f.lines; ++i)
            linhas << QString(f.columns, u' ');
        for (const Glyph& g : p.glyphs)
            linhas[g.y / lineHeight(f.linesPerInch)][g.x / charWidth(Pitch::Cpi10)] = g.ch;
        for (QString& l : linhas)
            while (l.endsWith(u' '))
                l.chop(1);
        paginas.push_back(linhas);
    }
    return paginas;
}

class PaginaCheque : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        qputenv("ZORVA_FIN_CONFIG", QFile::encodeName(dir.filePath(QStringLiteral("sem.conf"))));
        for (const char* v : {"ZORVA_FIN_CPI_PADRAO", "ZORVA_FIN_PAGINA_CODIGO", "ZORVA_FIN_LP", "ZORVA_FIN_FILA"})
            qunsetenv(v);
    }
    void TearDown() override { qunsetenv("ZORVA_FIN_CONFIG"); }

    // Composes the cheques and sends them to a file; the bytes sent.
    QByteArray imprime(const Leiaute& l, const std::vector<std::vector<Trecho>>& cheques)
    {
        rd.TamanhoQteColunas = l.colunasDaPagina();
        rd.TamanhoQteLinhas = l.quantidadeLinhas;
        rd.Destino.kind = DestinationKind::File;
        rd.Destino.file = dir.filePath(QStringLiteral("cheques.prn"));
        rd.Abrir();
        ComporCheques(rd, l, cheques);
        EXPECT_TRUE(rd.Fechar());
        return rd.BytesEnviados();
    }

    QTemporaryDir dir;
    TRDprint rd;
};

TEST_F(PaginaCheque, ThreeChequesTwoPerPage)
{
    const Leiaute l = leiauteDuasPorPagina();
    const QByteArray bytes = imprime(l, {FaceDoCheque(l, face(7, 100, "ANA"), pagina), FaceDoCheque(l, face(8, 250, "BRUNO"), pagina),
                                         FaceDoCheque(l, face(9, 1000, "CARLA"), pagina)});
    const auto paginas = grade(bytes, rd.Formato());
    ASSERT_EQ(paginas.size(), 2u);
    // The paper: each cheque's texts are cut at the end of its band of 40
    // columns, so the first one's fills never print over the second.
    QStringList primeira(10, QString(80, u' '));
    auto poe = [&primeira](int linha, int coluna, const QString& t) {
        const int fim = coluna <= 40 ? 40 : 80;
        for (int i = 0; i < t.size() && coluna - 1 + i < fim; ++i) {
            ASSERT_EQ(primeira[linha - 1][coluna - 1 + i], u' ') << "two texts at line " << linha << ", column " << coluna + i;
            if (t[i] != u' ')
                primeira[linha - 1][coluna - 1 + i] = t[i];
        }
    };
    poe(1, 25, QStringLiteral("(1,00)"));
    poe(3, 2, QStringLiteral("(UM REAL") + estrelas(46) + u')');
    poe(4, 2, u'(' + estrelas(54) + u')');
    poe(6, 2, QStringLiteral("ANA") + estrelas(52));
    poe(8, 8, QStringLiteral("Franca, 15    Dezembro"));
    poe(8, 35, QStringLiteral("2026"));
    // Cheque 2 at offset 40: its fill is cut at the page's end.
    poe(1, 65, QStringLiteral("(2,50)"));
    poe(3, 42, QStringLiteral("(DOIS REAIS E CINQUENTA CENTAVOS") + estrelas(22) + u')');
    poe(4, 42, u'(' + estrelas(54) + u')');
    poe(6, 42, QStringLiteral("BRUNO") + estrelas(50));
    poe(8, 48, QStringLiteral("Franca, 15    Dezembro"));
    poe(8, 75, QStringLiteral("2026"));
    for (QString& l : primeira)
        while (l.endsWith(u' '))
            l.chop(1);
    EXPECT_EQ(paginas[0].join(u'\n').toStdString(), primeira.join(u'\n').toStdString());
    EXPECT_EQ(paginas[1][0], QString(24, u' ') + QStringLiteral("(10,00)"));
    EXPECT_EQ(paginas[1][2], (u' ' + QStringLiteral("(DEZ REAIS") + estrelas(44)).left(40)) << "alone, still in its band";

    const QByteArray fotos = qgetenv("ZORVA_SHOTS_DIR");
    if (!fotos.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(fotos));
        writePngs(readEscP(bytes, CodePage(), PaperSize::of(rd.Formato())),
                  QString::fromLocal8Bit(fotos) + QStringLiteral("/cheque_pagina"));
    }
}

TEST_F(PaginaCheque, YearOfFourDigitsEvenWhenTheLayoutSaysTwo)
{
    Leiaute l = leiauteDuasPorPagina();
    l.anoQuantidadeCasas = 2;
    const auto trechos = FaceDoCheque(l, face(1, 100, "ANA"), pagina);
    EXPECT_EQ(trechos.back(), (Trecho{8, 35, QStringLiteral("2026")}));
}

struct CasoRecusa {
    const char* nome;
    Leiaute leiaute;
    qint64 centavos;
    QString mensagem;
    QString nominal = QStringLiteral("ANA");
};

TEST(FaceCheque, RefusesWhatWouldPrintAPartialCheque)
{
    const QString incompleto = QStringLiteral(
        "Leiaute de cheque do banco 1 incompleto (posição, largura, linhas ou quantidade de cheques zerada)!");
    Leiaute semLargura = leiauteDuasPorPagina();
    semLargura.largura = 0;
    Leiaute semAno = leiauteDuasPorPagina();
    semAno.colunaAno = 0;
    Leiaute estreito = leiauteDuasPorPagina();
    estreito.quantidadeCheques = 1;
    const CasoRecusa casos[] = {
        {"sem largura", semLargura, 100, incompleto},
        {"sem coluna do ano", semAno, 100, incompleto},
        {"valor zero", leiauteDuasPorPagina(), 0, QStringLiteral("Cheque 5 sem valor!")},
        // 777.777.777,77 takes more words than line 2 holds.
        {"extenso longo", leiauteDuasPorPagina(), 77777777777,
         QStringLiteral("Valor por extenso do cheque 5 não cabe no layout do banco!")},
        // At width 40 alone, the words of 777.777,77 run past column 40.
        {"extenso fora da página", estreito, 77777777,
         QStringLiteral("Valor por extenso do cheque 5 não cabe no layout do banco!")},
        // Two to a page: the first cheque's words would run into the second's band.
        {"extenso sobre o cheque ao lado", leiauteDuasPorPagina(), 77777777,
         QStringLiteral("Valor por extenso do cheque 5 não cabe no layout do banco!")},
        // A band of "*" where the payee belongs, as a zero value, is no cheque.
        {"sem nominal", leiauteDuasPorPagina(), 100, QStringLiteral("Cheque 5 sem nominal!"), QString()},
        {"nominal em branco", leiauteDuasPorPagina(), 100, QStringLiteral("Cheque 5 sem nominal!"), QStringLiteral("   ")},
        // From column 2 of a 40-column band, 39 letters fit and 40 do not.
        {"nominal além da faixa", leiauteDuasPorPagina(), 100,
         QStringLiteral("Nominal do cheque 5 não cabe no layout do banco: \"%1\" tem 40 letras e cabem 39!").arg(letras(40)),
         letras(40)},
    };
    for (const CasoRecusa& c : casos) {
        try {
            ConfereLeiaute(c.leiaute);
            FaceDoCheque(c.leiaute, face(5, c.centavos, c.nominal.toUtf8().constData()), pagina);
            ADD_FAILURE() << c.nome << ": not refused";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.mensagem) << c.nome;
        }
    }
}

TEST(FaceCheque, PayeeOfSixtyCharactersWhole)
{
    Leiaute l = leiauteDuasPorPagina();
    l.largura = 80;
    l.quantidadeCheques = 1;
    const QString nominal = letras(60);
    const auto trechos = FaceDoCheque(l, face(1, 100, nominal.toUtf8().constData()), pagina);
    EXPECT_EQ(trechos[3].texto, nominal);
}

// A payee and a list pasted with signs are laid out as they print: the fill
// to 55 after the payee and the back's slices of 60 count the characters
// printed, the same as for the text typed plainly.
TEST_F(PaginaCheque, APastedPayeeAndListAreLaidOutOnWhatPrints)
{
    Leiaute l = leiauteDuasPorPagina();
    l.largura = 80;
    l.quantidadeCheques = 1;
    const struct {
        const char* colado;
        const char* digitado;
    } nominais[] = {
        {"JOSE\u200B DA SILVA\uFEFF", "JOSE DA SILVA"},
        {"JOA\u0303O \u201EZE\u201C \u2022 FERRAGENS\u2011PECAS", "JOÃO \"ZE\" * FERRAGENS-PECAS"},
    };
    for (const auto& n : nominais) {
        const auto colado = FaceDoCheque(l, face(1, 100, n.colado), pagina);
        const auto digitado = FaceDoCheque(l, face(1, 100, n.digitado), pagina);
        EXPECT_EQ(colado, digitado) << n.digitado;
        const QString d = QString::fromUtf8(n.digitado);
        EXPECT_EQ(colado[3].texto, d + estrelas(55 - int(d.size()))) << n.digitado;
    }
    // Every title's number pasted with a zero-width space: the slices are
    // those of the list without them.
    std::vector<TituloVerso> colados, digitados;
    for (int i = 0; i < 30; ++i) {
        colados.push_back({QStringLiteral("DUP"), QStringLiteral("NF\u200B%1").arg(i), QStringLiteral("B\u2010%1").arg(1000 + i)});
        digitados.push_back({QStringLiteral("DUP"), QStringLiteral("NF%1").arg(i), QStringLiteral("B-%1").arg(1000 + i)});
    }
    EXPECT_EQ(VersoDoCheque(l, ListaDoVerso(colados), pagina), VersoDoCheque(l, ListaDoVerso(digitados), pagina));
    // And on the page, as the printer got them.
    const auto paginas = grade(imprime(l, {FaceDoCheque(l, face(1, 100, nominais[0].colado), pagina)}), rd.Formato());
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_TRUE(paginas[0][size_t(l.linhaNominal - 1)].endsWith(QStringLiteral("JOSE DA SILVA") + estrelas(42)))
        << paginas[0][size_t(l.linhaNominal - 1)].toStdString();
}

TEST_F(PaginaCheque, BacksListTitlesCutAt20And320)
{
    const Leiaute l = leiauteDuasPorPagina();
    std::vector<TituloVerso> muitos;
    for (int i = 0; i < 40; ++i)
        muitos.push_back({QStringLiteral("DUP"), QStringLiteral("NF%1").arg(i), QStringLiteral("B%1").arg(1000 + i)});
    const QString longa = ListaDoVerso(muitos);
    ASSERT_GT(longa.size(), 320);
    const QString curta = ListaDoVerso({{QStringLiteral("DUP"), QStringLiteral("NF1"), QStringLiteral(".")},
                                        {QStringLiteral("NF"), QStringLiteral("77"), QStringLiteral("-")},
                                        {QStringLiteral("TIT"), QStringLiteral("9"), QString()},
                                        {QStringLiteral("DUP"), QStringLiteral("NF2"), QStringLiteral("BB123")}});
    EXPECT_EQ(curta, QStringLiteral("DUP-NF1, NF-77, TIT-, DUP-BB123"));

    const std::vector<Trecho> verso = VersoDoCheque(l, longa, pagina);
    ASSERT_EQ(verso.size(), 7u);
    EXPECT_EQ(verso[1], (Trecho{3, 46, longa.left(20)}));
    EXPECT_EQ(verso[2], (Trecho{4, 5, longa.mid(20, 60)}));
    EXPECT_EQ(verso[6], (Trecho{8, 5, longa.mid(260, 60)}));
    // A list of 20 characters has one line.
    EXPECT_EQ(VersoDoCheque(l, letras(20), pagina).size(), 2u);
    EXPECT_EQ(VersoDoCheque(l, letras(21), pagina).size(), 3u);

    // On the page: the list's head beside the text, cut at the page's edge.
    Leiaute largo = l;
    largo.largura = 80;
    largo.quantidadeCheques = 1;
    const auto paginas = grade(imprime(largo, {VersoDoCheque(largo, curta, pagina)}), rd.Formato());
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(paginas[0][2], QStringLiteral("    Este cheque destina-se ao pagamento de:  DUP-NF1, NF-77, TIT-"));
    EXPECT_EQ(paginas[0][3], QStringLiteral("    , DUP-BB123"));
}

DadosCopia copia(int titulos)
{
    DadosCopia d;
    d.nomeBanco = QStringLiteral("BANCO DO BRASIL S.A.");
    d.agencia = QStringLiteral("3065");
    d.data = QDate(2026, 12, 15);
    d.documento = QStringLiteral("122");
    d.valor = Currency::fromCents(123456);
    d.extenso = QStringLiteral("um mil, duzentos e trinta e quatro reais e cinquenta e seis centavos");
    d.nominal = QStringLiteral("METALÚRGICA BOA VISTA LTDA");
    for (int i = 1; i <= titulos; ++i)
        d.titulos.push_back({QStringLiteral("DUP"), QStringLiteral("NF %1").arg(i).leftJustified(10),
                             QStringLiteral("FORNECEDOR %1").arg(i).leftJustified(40), Currency::fromCents(1000 * i)});
    return d;
}

TEST(CopiaCheque, EverySheetHas34Lines)
{
    for (int titulos = 1; titulos <= 100; ++titulos) {
        const QStringList linhas = CopiaDoCheque(copia(titulos), 1, textprint::CodePage());
        const int folhas = titulos <= 14 ? 1 : (titulos + 13) / 14;
        ASSERT_EQ(linhas.size(), 34 * folhas) << titulos << " títulos";
        for (int f = 0; f < folhas; ++f) {
            const QString inicio = linhas[34 * f];
            EXPECT_TRUE(inicio.endsWith(QStringLiteral("Copia: 1/%1").arg(f + 1))) << titulos << " títulos, folha " << f + 1;
        }
    }
}

TEST(CopiaCheque, BytesOfTheCopies)
{
    const QString cabeca1 = QString(46, u' ') + QStringLiteral("Copia: 4/1");
    const QString banco = QString(12, u' ') + QStringLiteral("BANCO DO BRASIL S.A.");
    const QString agencia = QString(12, u' ') + QStringLiteral("3065") + QString(44, u' ') + QStringLiteral("15/12/2026");
    const QString valor = QString(8, u' ') + QStringLiteral("       122") + QString(30, u' ') + QStringLiteral("1.234,56");
    const QString extenso = QStringLiteral("UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS");
    const QString nominal = QString(29, u' ') + QStringLiteral("METALÚRGICA BOA VISTA LTDA");
    const QString igual = QString(5, u' ') + QString(69, u'=');
    auto titulo = [](int i) {
        return QStringLiteral("     DUP ") + QStringLiteral("NF %1").arg(i).leftJustified(10) + u' '
               + QStringLiteral("FORNECEDOR %1").arg(i).leftJustified(40) + u' '
               + QStringLiteral("%1,00").arg(10 * i).rightJustified(12);
    };
    QStringList cabeca = {cabeca1, banco, agencia, QString(), QString(), valor, QString(),
                          QString(7, u' ') + extenso.left(65), QString(7, u' ') + extenso.mid(65), QString(), nominal, igual};

    // One title: the head, the title, 21 empty lines.
    QStringList um = cabeca;
    um << titulo(1);
    for (int i = 0; i < 21; ++i)
        um << QString();
    // The file: the printer's table chosen, then the lines in its code page.
    const textprint::CodePage pc850;
    QByteArray esperado = QByteArray("\x1B(t\x03\x00\x01\x03\x00\x1Bt\x01\x1BR\x00", 14);
    for (const QString& l : um)
        esperado += pc850.encode(l) + "\r\n";
    EXPECT_TRUE(esperado.contains("MET\x41L\xE9RGICA"));
    EXPECT_EQ(ArquivoDeCopias(CopiaDoCheque(copia(1), 4, textprint::CodePage()), pc850), esperado);

    // Fifteen: 14 titles, the break, the continuation head, the 15th, 20 empty lines.
    QStringList quinze = cabeca;
    for (int i = 1; i <= 14; ++i)
        quinze << titulo(i);
    quinze << QString() << QString() << QString() << QString() << QStringLiteral("       CONTINUA NA PROXIMA COPIA") << QString()
           << QString() << QString();
    quinze << QStringLiteral("       CONTINUACAO DA COPIA ANTERIOR         Copia: 4/2") << banco << agencia;
    for (int i = 0; i < 8; ++i)
        quinze << QString();
    quinze << nominal << igual << titulo(15);
    for (int i = 0; i < 20; ++i)
        quinze << QString();
    EXPECT_EQ(CopiaDoCheque(copia(15), 4, textprint::CodePage()), quinze);

    // 29 and 43: a sheet opened by the continuation head breaks after 3 empty lines.
    const QStringList vinteNove = CopiaDoCheque(copia(29), 4, textprint::CodePage());
    ASSERT_EQ(vinteNove.size(), 3 * 34);
    EXPECT_EQ(vinteNove[34 + 13 + 14], QString());
    EXPECT_EQ(vinteNove[34 + 13 + 14 + 3], QStringLiteral("       CONTINUA NA PROXIMA COPIA"));
    EXPECT_TRUE(vinteNove[68].startsWith(QStringLiteral("       CONTINUACAO DA COPIA ANTERIOR")));
    EXPECT_EQ(vinteNove[68 + 13], titulo(29));
    const QStringList quarentaTres = CopiaDoCheque(copia(43), 4, textprint::CodePage());
    ASSERT_EQ(quarentaTres.size(), 4 * 34);
    EXPECT_EQ(quarentaTres[102 + 13], titulo(43));
    EXPECT_TRUE(quarentaTres[102].endsWith(QStringLiteral("Copia: 4/4")));
}

}  // namespace

// A copy whose texts were pasted with signs is laid out as the same copy
// typed plainly: the title's number and name keep the width the query padded
// them to, so the amount after them stays in its column, and the file holds
// the same bytes.
TEST(CopiaCheque, APastedCopyIsLaidOutOnWhatPrints)
{
    const textprint::CodePage pc850;
    // As the query gives them: the number padded to 10 characters and the
    // name to 40, an invisible sign or a loose accent counted as one.
    const auto titulo = [](const QString& numero, const QString& razao, int centavos) {
        return TituloCopia{QStringLiteral("DUP"), numero.leftJustified(10), razao.leftJustified(40), Currency::fromCents(centavos)};
    };
    DadosCopia colada = copia(0), digitada = copia(0);
    colada.nomeBanco = QStringLiteral("BANCO DO BRASIL\u200B S.A.");
    colada.nominal = QStringLiteral("JOA\u0303O \u201EZE\u201C FERRAGENS\u2011PECAS\uFEFF");
    digitada.nominal = QStringLiteral("JOÃO \"ZE\" FERRAGENS-PECAS");
    colada.documento = QStringLiteral("12\u200B2");
    colada.titulos = {titulo(QStringLiteral("NF\u200B1"), QStringLiteral("SA\u0303O JOA\u0303O COMERCIO \u2022 LTDA"), 1000),
                      titulo(QStringLiteral("NF\u20102"), QStringLiteral("PADARIA D\u2019AVILA\tLTDA"), 2000)};
    digitada.titulos = {titulo(QStringLiteral("NF1"), QStringLiteral("SÃO JOÃO COMERCIO * LTDA"), 1000),
                        titulo(QStringLiteral("NF-2"), QStringLiteral("PADARIA D'AVILA LTDA"), 2000)};
    const QStringList linhas = CopiaDoCheque(colada, 1, pc850);
    EXPECT_EQ(linhas, CopiaDoCheque(digitada, 1, pc850));
    EXPECT_EQ(pc850.encode(linhas[12]).indexOf("10,00"), pc850.encode(linhas[13]).indexOf("20,00"));
    EXPECT_EQ(ArquivoDeCopias(linhas, pc850), ArquivoDeCopias(CopiaDoCheque(digitada, 1, pc850), pc850));
}

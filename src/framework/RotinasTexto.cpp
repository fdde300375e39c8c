#include "framework/RotinasTexto.h"

#include "platform/app/EscritaNaLinha.h"
#include "platform/app/TextoComposto.h"

#include <algorithm>
#include <array>

#include <QHash>

namespace {

bool ehDigito(QChar c) { return c >= u'0' && c <= u'9'; }

QString preencheEsquerda(QChar c, const QString& Texto, int Tamanho)
{
    const QString aparado = RetiraEspacos(Texto);
    return RepeteCaractere(c, Tamanho - int(aparado.size())) + aparado;
}

QString numeroComCasas(const QString& Texto, int casas)
{
    QString r;
    AnexaNumeroComCasas(r, Texto, casas);
    return r;
}

// Replacements of RemoveAcentos. Œ and œ become O and o (not R and S), and š,
// Ü and ü are in the map: the banks read these bytes as plain letters. The
// signs that office documents paste into names (typographic quotes, dashes,
// the non-breaking space, the euro, the ellipsis) are in it too, one for one,
// as are the control characters (a tab, a line end, an escape): a bank reads
// none of those bytes, and each becomes the plain character it stands for, or
// a blank.
const QHash<char16_t, char16_t>& mapaAcentos()
{
    static const QHash<char16_t, char16_t> mapa = [] {
        struct Grupo { char16_t vira; const char16_t* caracteres; };
        static const Grupo grupos[] = {
            {u' ', u"\u0022\u0027\u00A3\u00A4\u00A9\u00AC\u00B1\u00B6\u00BC\u00BD\u00BE\u00BF\u00DE\u00F7\u00FE\u201D\u2020\u2021"
                   u"\u00A0\u00A8\u00AB\u00AE\u00AF\u00B4\u00B8\u00BB\u02C6\u02DC\u2018\u2019\u201A\u201C\u201E\u2022"
                   u"\u2039\u203A\u2122\u2028\u2029"},
            {u'-', u"\u2013\u2014"},
            {u'.', u"\u00B7\u2026"},
            {u'%', u"\u2030"},
            {u'E', u"\u20AC"},
            {u'x', u"\u00D7"},
            {u'1', u"\u00B9"},
            {u'2', u"\u00B2"},
            {u'3', u"\u00B3"},
            {u'A', u"\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6"},
            {u'C', u"\u00C7"},
            {u'D', u"\u00D0"},
            {u'E', u"\u00C8\u00C9\u00CA\u00CB"},
            {u'I', u"\u00A1\u00CC\u00CD\u00CE\u00CF"},
            {u'N', u"\u00D1"},
            {u'O', u"\u00D2\u00D3\u00D4\u00D5\u00D6\u00D8\u0152"},
            {u'S', u"\u0160"},
            {u'U', u"\u00D9\u00DA\u00DB\u00DC"},
            {u'Y', u"\u00DD\u0178"},
            {u'Z', u"\u017D"},
            {u'a', u"\u00A6\u00AA\u00E0\u00E1\u00E2\u00E3\u00E4\u00E5\u00E6"},
            {u'b', u"\u00DF"},
            {u'c', u"\u00A2\u00E7"},
            {u'e', u"\u00E8\u00E9\u00EA\u00EB"},
            {u'f', u"\u0192"},
            {u'i', u"\u00EC\u00ED\u00EE\u00EF"},
            {u'n', u"\u00F1"},
            {u'o', u"\u00A7\u00B0\u00BA\u00F2\u00F3\u00F4\u00F5\u00F6\u00F8\u0153"},
            {u's', u"\u0161"},
            {u'u', u"\u00B5\u00F9\u00FA\u00FB\u00FC"},
            {u'y', u"\u00A5\u00FD\u00FF"},
            {u'z', u"\u017E"},
        };
        QHash<char16_t, char16_t> m;
        for (const auto& g : grupos)
            for (const char16_t* p = g.caracteres; *p; ++p)
                m.insert(*p, g.vira);
        // The control characters, C0, DEL and C1.
        for (char16_t c = 0; c < 0x20; ++c)
            m.insert(c, u' ');
        for (char16_t c = 0x7F; c < 0xA0; ++c)
            m.insert(c, u' ');
        return m;
    }();
    return mapa;
}

// A letter past the map (outside the code page of the files, as the "Ł" and
// "ź" of "Łódź") as its base letter: the letters that have none in Unicode by
// a table, the rest by their decomposition without the marks; any other
// character stays as it is.
QChar letraBase(QChar c)
{
    static const QHash<char16_t, char16_t> semDecomposicao = [] {
        static const char16_t pares[][2] = {
            {u'\u0110', u'D'}, {u'\u0111', u'd'}, {u'\u0126', u'H'}, {u'\u0127', u'h'}, {u'\u0131', u'i'},
            {u'\u0141', u'L'}, {u'\u0142', u'l'}, {u'\u014A', u'N'}, {u'\u014B', u'n'}, {u'\u0166', u'T'},
            {u'\u0167', u't'}, {u'\u0189', u'D'}, {u'\u0256', u'd'}, {u'\u0197', u'I'}, {u'\u0268', u'i'},
            {u'\u01B5', u'Z'}, {u'\u01B6', u'z'}, {u'\u0180', u'b'}, {u'\u0243', u'B'}, {u'\u023A', u'A'},
            {u'\u2C65', u'a'}, {u'\u0246', u'E'}, {u'\u0247', u'e'}, {u'\u1E9E', u'S'},
        };
        QHash<char16_t, char16_t> m;
        for (const auto& p : pares)
            m.insert(p[0], p[1]);
        return m;
    }();
    if (auto it = semDecomposicao.constFind(c.unicode()); it != semDecomposicao.constEnd())
        return QChar(it.value());
    if (!c.isLetter() || c.decompositionTag() == QChar::NoDecomposition)
        return c;
    // The whole decomposition (a letter may decompose into another that
    // decomposes again); its first character is the base, the rest marks.
    const QString decomposta = QString(c).normalized(QString::NormalizationForm_KD);
    if (decomposta.isEmpty() || decomposta.front() == c)
        return c;
    const QChar base = decomposta.front();
    if (base.unicode() < 0x80)
        return base;
    // A base of the code page (an "Ø" under its stroke, say) takes the map.
    auto it = mapaAcentos().constFind(base.unicode());
    return it != mapaAcentos().constEnd() ? QChar(it.value()) : c;
}

}  // namespace

QString SomenteNumeros(const QString& Texto)
{
    QString r;
    r.reserve(Texto.size());
    for (QChar c : Texto)
        if (ehDigito(c))
            r += c;
    return r;
}

QString PreencheEspacosEsquerda(const QString& Texto, int Tamanho) { return preencheEsquerda(u' ', Texto, Tamanho); }
QString PreencheZerosEsquerda(const QString& Texto, int Tamanho) { return preencheEsquerda(u'0', Texto, Tamanho); }

QString RetiraEspacosEsquerda(const QString& Texto)
{
    qsizetype i = 0;
    while (i < Texto.size() && Texto[i] == u' ')
        ++i;
    return Texto.mid(i);
}

QString RetiraEspacosDireita(const QString& Texto)
{
    qsizetype n = Texto.size();
    while (n > 0 && Texto[n - 1] == u' ')
        --n;
    return Texto.left(n);
}

QString RetiraEspacos(const QString& Texto) { return RetiraEspacosEsquerda(RetiraEspacosDireita(Texto)); }

QString RepeteCaractere(QChar Caractere, int Quantidade)
{
    return Quantidade > 0 ? QString(Quantidade, Caractere) : QString();
}

QString Espacos(int Quantidade) { return RepeteCaractere(u' ', Quantidade); }

QString MesPorExtenso(int Mes)
{
    static const char16_t* const meses[] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",
                                            u"Maio",    u"Junho",     u"Julho",    u"Agosto",
                                            u"Setembro", u"Outubro",  u"Novembro", u"Dezembro"};
    if (Mes < 1 || Mes > 12)
        return QString();
    return QString::fromUtf16(meses[Mes - 1]);
}

QString MesPorExtensoMaiusculo(int Mes) { return MesPorExtenso(Mes).toUpper(); }

void DecodificaDataHora(const QDateTime& Data, quint16& Ano, quint16& Mes, quint16& Dia,
                        quint16& Hora, quint16& Minuto, quint16& Segundo, quint16& Milissegundo)
{
    const QDate d = Data.isValid() ? Data.date() : QDate(1899, 12, 30);
    const QTime t = Data.isValid() ? Data.time() : QTime(0, 0);
    Ano = quint16(d.year());
    Mes = quint16(d.month());
    Dia = quint16(d.day());
    Hora = quint16(t.hour());
    Minuto = quint16(t.minute());
    Segundo = quint16(t.second());
    Milissegundo = quint16(t.msec());
}

// The first 256 code points, where nearly every character of a record lies,
// by table; the rest through the map.
QChar SemAcento(QChar c)
{
    static const auto latin1 = [] {
        std::array<char16_t, 256> t{};
        for (char16_t i = 0; i < 256; ++i)
            t[i] = mapaAcentos().value(i, i);
        return t;
    }();
    const char16_t u = c.unicode();
    if (u < 256)
        return QChar(latin1[u]);
    auto it = mapaAcentos().constFind(u);
    if (it != mapaAcentos().constEnd())
        return QChar(it.value());
    return letraBase(c);
}

bool CaractereInvisivel(QChar c) { return texto::Invisivel(c.unicode()); }

QString RemoveAcentos(const QString& Texto)
{
    QString r = Texto;
    for (QChar& c : r)
        c = SemAcento(c);
    return r;
}

void AnexaNumeroComCasas(QString& Linha, const QString& Texto, int Casas)
{
    // The digits after the text's leading zeros go straight into the line, in
    // room for them all or for the places, whichever is more; then the zeros
    // that fill the places go in front of them and the rest is given back.
    const QChar* t = Texto.constData();
    const qsizetype n = Texto.size();
    qsizetype primeiro = 0;
    while (primeiro < n && !(ehDigito(t[primeiro]) && t[primeiro] != u'0'))
        ++primeiro;
    const qsizetype inicio = Linha.size();
    QChar* const p = escrita::EstendeLinha(Linha, std::max<qsizetype>(n - primeiro, Casas));
    // (each character is written where the next digit goes; only the
    // digits move that place on, so the writes stay before n - primeiro)
    QChar* d = p;
    for (qsizetype i = primeiro; i < n; ++i) {
        *d = t[i];
        d += ehDigito(t[i]);
    }
    const qsizetype significativos = d - p;
    const qsizetype zeros = Casas > significativos ? Casas - significativos : 0;
    if (zeros > 0) {
        escrita::AbreEspaco(p, significativos, zeros);
        escrita::Repete(p, zeros, QChar(u'0'));
    }
    if (inicio + zeros + significativos < Linha.size())
        escrita::EncurtaLinha(Linha, inicio + zeros + significativos);
}

QString SomenteNumeros15(const QString& Texto) { return numeroComCasas(Texto, 15); }
QString SomenteNumeros8(const QString& Texto) { return numeroComCasas(Texto, 8); }

QString TrocaCaractere(const QString& Texto, QChar De, QChar Para)
{
    QString r = Texto;
    r.replace(De, Para, Qt::CaseSensitive);
    return r;
}

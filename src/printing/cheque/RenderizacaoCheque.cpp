#include "printing/cheque/RenderizacaoCheque.h"

#include "framework/RotinasTexto.h"
#include "framework/Extenso.h"
#include "platform/app/FormatFloat.h"

#include <zorva/RDprint.h>
#include <zorva/errors.h>

namespace cheque {

namespace {

[[noreturn]] void leiauteIncompleto(int banco)
{
    throw Exception(QStringLiteral("Leiaute de cheque do banco %1 incompleto (posição, largura, linhas ou quantidade de "
                                   "cheques zerada)!")
                        .arg(banco));
}

QString valorDoCheque(Currency v) { return FormatFloat(QStringLiteral("###,###,##0.00"), v); }
QString valorDaCopia(Currency v) { return FormatFloat(QStringLiteral("#,###,##0.00"), v); }

// Delphi's "%Ns": blanks on the left up to N, a longer text whole.
QString aDireita(const QString& t, int n) { return t.rightJustified(n, u' ', false); }

// The length of a words line without the fill that closes it.
int palavras(const QString& linha)
{
    qsizetype n = linha.size();
    while (n > 0 && (linha[n - 1] == u'*' || linha[n - 1] == u')'))
        --n;
    return int(n);
}

}  // namespace

void ConfereLeiaute(const Leiaute& l)
{
    const int usados[] = {l.quantidadeLinhas, l.largura,      l.quantidadeCheques, l.linhaValor,    l.colunaValor,
                          l.linhaExtenso1,    l.colunaExtenso1, l.linhaExtenso2,   l.colunaExtenso2, l.linhaNominal,
                          l.colunaNominal,    l.linhaData,    l.colunaData,        l.linhaAno,      l.colunaAno};
    for (int v : usados)
        if (v <= 0)
            leiauteIncompleto(l.banco);
}

void ConfereLeiauteVerso(const Leiaute& l)
{
    if (l.quantidadeLinhas <= 0 || l.largura <= 0 || l.quantidadeCheques <= 0 || l.linhaExtenso1 <= 0)
        leiauteIncompleto(l.banco);
}

Segmento Segment(const QString& W, int inicio, int limiteTexto, int limitePreenchimento)
{
    Segmento s;
    int P = inicio;
    int faltas = 0;
    while (P <= limiteTexto && faltas <= 1) {
        QString c = P >= 1 && P <= W.size() ? QString(W[P - 1].toUpper()) : QString();
        if (!c.isEmpty()) {
            s.texto += c;
            faltas = 0;
        } else {
            if (faltas == 1) {
                c = QStringLiteral(")");
                if (P + 1 <= limitePreenchimento) {
                    s.texto += QString(limitePreenchimento - P, u'*');
                    P = limitePreenchimento + 1;
                }
                s.fechado = true;
            }
            ++faltas;
            s.texto += c;
        }
        ++P;
    }
    s.posicao = P;
    return s;
}

LinhasExtenso ExtensoDoCheque(const QString& W, const QString& valorFormatado, bool imprimeValorExtenso)
{
    LinhasExtenso r;
    // Line 2 takes the words up to position 110 in both settings.
    r.cabe = !W.isEmpty() && W.size() <= 110;
    if (!imprimeValorExtenso) {
        const Segmento s1 = Segment(W, 1, 55, 55);
        r.linha1 = QStringLiteral("(") + s1.texto;
        if (s1.fechado)
            r.linha2 = QStringLiteral("(") + QString(qMax(0, 110 - s1.posicao + 1), u'*') + QStringLiteral(")");
        else
            r.linha2 = Segment(W, 56, 110, 110).texto;
        return r;
    }
    const int V = int(valorFormatado.size());
    const Segmento s1 = Segment(W, 1, 52 - V, 52 - V);
    r.linha1 = QStringLiteral("(") + valorFormatado + QStringLiteral(")(") + s1.texto;
    if (s1.fechado)
        r.linha2 = QStringLiteral("(") + QString(qMax(0, 111 - V - s1.posicao), u'*') + QStringLiteral(")");
    else
        r.linha2 = Segment(W, 53 - V, 110, 107 - V).texto;
    return r;
}

std::vector<Trecho> FaceDoCheque(const Leiaute& l, const DadosFace& d, const textprint::CodePage& pagina)
{
    if (d.valor.roundedCents() <= 0)
        throw Exception(QStringLiteral("Cheque %1 sem valor!").arg(d.numero));
    const QString valor = valorDoCheque(d.valor);
    const QString W = TExtenso::GetExtensoFmt(d.valor, QStringLiteral("real"), QStringLiteral("reais"),
                                              QStringLiteral("centavo"), QStringLiteral("centavos"))
                          .toUpper();
    const LinhasExtenso e = ExtensoDoCheque(W, valor, d.imprimeValorExtenso);
    // Words cut at the edge of the cheque's own column band (the page's, for
    // the last one) are as cut as words past line 2 (the fill after them may
    // be cut).
    const int ultima = l.largura;
    if (!e.cabe || l.colunaExtenso1 + palavras(e.linha1) - 1 > ultima || l.colunaExtenso2 + palavras(e.linha2) - 1 > ultima)
        throw Exception(QStringLiteral("Valor por extenso do cheque %1 não cabe no layout do banco!").arg(d.numero));

    // A cheque without payee would carry a band of "*" where the payee
    // belongs; a payee cut at the band's edge pays someone else.
    QString nominal = pagina.plain(d.nominal);
    if (nominal.trimmed().isEmpty())
        throw Exception(QStringLiteral("Cheque %1 sem nominal!").arg(d.numero));
    if (l.colunaNominal + nominal.size() - 1 > ultima)
        throw Exception(QStringLiteral("Nominal do cheque %1 não cabe no layout do banco: \"%2\" tem %3 letras e cabem %4!")
                            .arg(d.numero)
                            .arg(nominal)
                            .arg(nominal.size())
                            .arg(qMax(0, ultima - l.colunaNominal + 1)));
    if (nominal.size() < 55)
        nominal += QString(55 - nominal.size(), u'*');
    const QString data = d.cidade + QStringLiteral(", ") + d.data.toString(QStringLiteral("dd")) + QStringLiteral("    ")
                         + MesPorExtenso(d.data.month());
    // Four digits whatever ANO_QUANTIDADE_CASAS says: the year printed is the
    // one the bank reads.
    const QString ano = d.data.toString(QStringLiteral("yyyy"));
    return {
        {l.linhaValor, l.colunaValor, QStringLiteral("(") + valor + QStringLiteral(")")},
        {l.linhaExtenso1, l.colunaExtenso1, e.linha1},
        {l.linhaExtenso2, l.colunaExtenso2, e.linha2},
        {l.linhaNominal, l.colunaNominal, nominal},
        {l.linhaData, l.colunaData, data},
        {l.linhaAno, l.colunaAno, ano},
    };
}

QString ListaDoVerso(const std::vector<TituloVerso>& titulos)
{
    QStringList itens;
    for (const TituloVerso& t : titulos) {
        const QString banco = t.numeroBanco.trimmed();
        const bool semNumeroBanco = banco == u"." || banco == u"-";
        itens << t.especie.trimmed() + u'-' + (semNumeroBanco ? t.numero.trimmed() : banco);
    }
    return itens.join(QStringLiteral(", "));
}

std::vector<Trecho> VersoDoCheque(const Leiaute& l, const QString& original, const textprint::CodePage& pagina)
{
    const QString lista = pagina.plain(original);
    std::vector<Trecho> r;
    r.push_back({l.linhaExtenso1, 5, QStringLiteral("Este cheque destina-se ao pagamento de: ")});
    r.push_back({l.linhaExtenso1, 46, lista.left(20)});
    // Five more lines of 60 characters; a longer list is cut.
    for (int i = 0; i < 5 && lista.size() > 20 + i * 60; ++i)
        r.push_back({l.linhaExtenso1 + 1 + i, 5, lista.mid(20 + i * 60, 60)});
    return r;
}

void ComporCheques(TRDprint& rd, const Leiaute& l, const std::vector<std::vector<Trecho>>& cheques)
{
    int k = 0;
    bool novaPagina = false;
    for (const std::vector<Trecho>& c : cheques) {
        if (novaPagina)
            rd.Novapagina();
        // Each cheque keeps to its own band of columns: a fill running past it
        // would print over the cheque beside it.
        const int deslocamento = l.largura * k;
        for (const Trecho& t : c) {
            const QString texto = t.texto.left(qMax(0, l.largura - t.coluna + 1));
            if (!texto.isEmpty())
                rd.Imp(t.linha, t.coluna + deslocamento, texto);
        }
        ++k;
        novaPagina = k == l.quantidadeCheques;
        if (novaPagina)
            k = 0;
    }
}

QStringList CopiaDoCheque(const DadosCopia& original, int contador, const textprint::CodePage& pagina)
{
    // Every text as the printer's table prints it before it is cut, aligned
    // or placed, so that the columns count what prints; the query pads the
    // title's number and name, and what printing leaves out of them is
    // padded again, so the amount after them keeps its column.
    const auto preenchido = [&pagina](const QString& t) {
        const QString p = pagina.plain(t);
        return p.size() < t.size() ? p.leftJustified(t.size()) : p;
    };
    DadosCopia d = original;
    for (QString* t : {&d.nomeBanco, &d.agencia, &d.documento, &d.nominal})
        *t = pagina.plain(*t);
    for (TituloCopia& t : d.titulos) {
        t.especie = pagina.plain(t.especie);
        t.numero = preenchido(t.numero);
        t.razaoSocial = preenchido(t.razaoSocial);
    }
    QStringList linhas;
    int folha = 1;
    const QString data = d.data.toString(QStringLiteral("dd/MM/yyyy"));
    const QString linhaBanco = Espacos(12) + d.nomeBanco.left(40);
    const QString linhaAgencia = Espacos(12) + d.agencia + Espacos(44) + data;
    const QString linhaNominal = Espacos(29) + d.nominal.left(45);
    const QString linhaIgual = Espacos(5) + QString(69, u'=');
    const QString extenso = pagina.plain(d.extenso.toUpper());
    auto copia = [&] { return QStringLiteral("Copia: ") + QString::number(contador) + u'/' + QString::number(folha); };

    linhas << Espacos(46) + copia() << linhaBanco << linhaAgencia << QString() << QString()
           << Espacos(8) + aDireita(d.documento, 10) + Espacos(30) + valorDaCopia(d.valor) << QString()
           << Espacos(7) + extenso.left(65) << Espacos(7) + extenso.mid(65, 35) << QString() << linhaNominal << linhaIgual;

    const int R = int(d.titulos.size());
    int naFolha = 0;
    bool continuacao = false;
    for (int i = 0; i < R; ++i) {
        if (i > 0 && i % 14 == 0) {
            // A sheet that opened with the 13-line continuation head ends one
            // empty line sooner: every sheet keeps its 34 lines.
            ++folha;
            for (int n = continuacao ? 3 : 4; n > 0; --n)
                linhas << QString();
            linhas << QStringLiteral("       CONTINUA NA PROXIMA COPIA") << QString() << QString() << QString();
            linhas << QStringLiteral("       CONTINUACAO DA COPIA ANTERIOR         ") + copia() << linhaBanco << linhaAgencia;
            for (int n = 0; n < 8; ++n)
                linhas << QString();
            linhas << linhaNominal << linhaIgual;
            continuacao = true;
            naFolha = 0;
        }
        const TituloCopia& t = d.titulos[size_t(i)];
        linhas << Espacos(3) + aDireita(t.especie, 5) + u' ' + aDireita(t.numero, 8) + u' ' + t.razaoSocial + u' '
                      + aDireita(valorDaCopia(t.valorLiquido), 12);
        ++naFolha;
    }
    for (int n = (continuacao ? 21 : 22) - naFolha; n > 0; --n)
        linhas << QString();
    return linhas;
}

QByteArray ArquivoDeCopias(const QStringList& linhas, const textprint::CodePage& pagina)
{
    QByteArray bytes = pagina.selection();
    for (const QString& l : linhas) {
        if (pagina.firstUnprintable(l) >= 0)
            throw Exception(QStringLiteral("A cópia do cheque tem um caractere que a impressora não imprime: \"%1\".").arg(l.trimmed()));
        bytes += pagina.encode(l);
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace cheque

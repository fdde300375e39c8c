/*
 * Takes a payment item's query row and either yields its bar code, typed line or single parts, or
 * says why the item must be refused. A stored whole code wins over the parts beside it; without
 * one the code is joined from the parts, and an empty part can be read back out of a whole code
 * that checks. The refusing functions return a message, or nullopt when they have no objection,
 * and the item itself is only read. Reading a part may need the issuing bank's layout, which a
 * thread-local map keeps while a TLayoutsDaExecucao lives.
 */
#include "remittance/layout/CodigoBarrasItem.h"

#include "framework/DigitosVerificadores.h"
#include "framework/LayoutCodBar.h"
#include "platform/app/Digitos.h"
#include "platform/db/DataSet.h"
#include "remittance/layout/FatorVencimento.h"
#include "remittance/layout/EscritaRegistro.h"
#include "remittance/layout/FormatacaoRemessa.h"

#include <algorithm>

namespace codbar_item {

namespace {

// A column some items queries lack (a writer's own, a test's): read as empty.
const TField* coluna(const TDataSet& item, const char* nome) { return item.FindField(QLatin1String(nome)); }

// A missing column gives the same empty text as a blank one, so a misspelt column name here raises
// nothing and simply looks unfilled.
QString texto(const TDataSet& item, const char* nome)
{
    const TField* f = coluna(item, nome);
    return f ? f->AsString() : QString();
}

// A missing column gives zero, which the callers treat as "no value stored".
Currency dinheiro(const TDataSet& item, const char* nome)
{
    const TField* f = coluna(item, nome);
    return f ? f->AsCurrency() : Currency();
}

const layout::Tratamentos SemAcentosMaiusculas{layout::Tratamento::SemAcentos, layout::Tratamento::Maiusculas};

// Building a code and comparing with one both go through here, so letter case or accents in the
// stored part cannot cause a false mismatch. A short field is filled with blanks to keep 25
// characters, and those blanks later fail the digits test.
QString campoLivre(const TDataSet& item)
{
    return BrancosDireita(layout::Trata(texto(item, "CAMPO_LIVRE"), SemAcentosMaiusculas, 25), 25);
}

// Padded so that bank "1" becomes "001" and can be compared with the first three characters of a
// code.
QString bancoDoCodigo(const TDataSet& item) { return ZerosEsquerda(texto(item, "CODIGO_BANCO_BOLETO").trimmed(), 3); }

QString inteiro(const TDataSet& item) { return texto(item, "CODIGO_BARRA_BOLETO").trimmed(); }

// Blanks, dots and hyphens are how a typed line is printed, not part of it.
QString semSeparadores(const QString& linha)
{
    QString r;
    for (QChar c : linha)
        if (c != u' ' && c != u'.' && c != u'-')
            r += c;
    return r;
}

// Missing column, empty text and blanks alone all count as not stored.
bool vazio(const TDataSet& item, const char* nome)
{
    const TField* f = coluna(item, nome);
    return !f || f->AsString().trimmed().isEmpty();
}

// The first part stored beside a whole code that says otherwise than the
// code, as "COLUNA valor".
std::optional<QString> parteQueDiscorda(const TDataSet& item, const QString& codigo)
{
    // The caller must already have checked for 44 digits, as the slices rely on it: bank at 0-2,
    // check digit at 4, factor at 5-8, value at 9-18, free field at 19-43. A part not stored never
    // disagrees, and only the first mismatch is reported. A value of 1234.56 is compared as
    // "0000123456".
    if (!vazio(item, "CODIGO_BANCO_BOLETO") && bancoDoCodigo(item) != codigo.left(3))
        return QStringLiteral("o banco (CODIGO_BANCO) %1").arg(texto(item, "CODIGO_BANCO_BOLETO").trimmed());
    if (!vazio(item, "DIGITO_CODIGO_BARRA") && texto(item, "DIGITO_CODIGO_BARRA").trimmed().left(1) != codigo.mid(4, 1))
        return QStringLiteral("o dígito (DIGITO_CODIGO_BARRA) %1").arg(texto(item, "DIGITO_CODIGO_BARRA").trimmed());
    if (!vazio(item, "FATOR_VENCIMENTO") && ZerosEsquerda(texto(item, "FATOR_VENCIMENTO").trimmed(), 4) != codigo.mid(5, 4))
        return QStringLiteral("o fator de vencimento (FATOR_VENCIMENTO) %1").arg(texto(item, "FATOR_VENCIMENTO").trimmed());
    // A part saved before the editor kept the code holds no document value.
    if (const Currency valor = dinheiro(item, "VALOR_DOCUMENTO"); !valor.isZero() && ValorCentavos(valor, 10) != codigo.mid(9, 10))
        return QStringLiteral("o valor (VALOR_DOCUMENTO) %1").arg(valor.toString(2, u','));
    if (!vazio(item, "CAMPO_LIVRE") && campoLivre(item) != codigo.mid(19, 25))
        return QStringLiteral("o campo livre (CAMPO_LIVRE) %1").arg(texto(item, "CAMPO_LIVRE").trimmed());
    return std::nullopt;
}

}  // namespace

QString CodigoBarrasBoleto(const TDataSet& Item, const char* ColunaVencimento)
{
    // Returned as stored, whatever its length or digits; ProblemaBoleto is what judges it, so call
    // that before writing the code to a file.
    if (const QString codigo = inteiro(Item); !codigo.isEmpty())
        return codigo;
    const QString banco = bancoDoCodigo(Item);
    const Currency valorDocumento = dinheiro(Item, "VALOR_DOCUMENTO");
    // The stored digit and factor are used when there is a document value, or when the caller
    // gives no due date column; in the latter case a missing value simply becomes ten zeros.
    if (!ColunaVencimento || !valorDocumento.isZero()) {
        // The widths add up to 44: bank 3, "9" 1, digit 1, factor 4, value 10, free field 25. A
        // missing digit is written as "0" so that the later parts keep their positions.
        return banco + QStringLiteral("9") + ZerosEsquerda(texto(Item, "DIGITO_CODIGO_BARRA").trimmed().left(1), 1) +
               ZerosEsquerda(texto(Item, "FATOR_VENCIMENTO"), 4) + ValorCentavos(valorDocumento, 10) + campoLivre(Item);
    }
    const QString fator = TextoFatorVencimento(Item.FieldByStaticName(ColunaVencimento)->AsDateTime().date());
    // The "0" after the "9" only holds the check digit's place, so every other part already stands
    // at its final position when the digit is worked out, and the replacement leaves the length
    // unchanged.
    QString codigo = banco + QStringLiteral("90") + fator + ValorCentavos(dinheiro(Item, "VALOR_BRUTO"), 10) + campoLivre(Item);
    // The general check digit goes in the fifth place, over the code as rebuilt.
    codigo.replace(4, 1, QString::number(DigitoCodigoBarras(codigo)));
    return codigo;
}

std::optional<QString> ProblemaBoleto(const TDataSet& Item, const char* ColunaVencimento)
{
    // The order matters: length and digits first, then the check digit, and only then the
    // comparison with the parts, which slices the code at fixed positions.
    if (const QString codigo = inteiro(Item); !codigo.isEmpty()) {
        if (codigo.size() != 44 || !SoDigitos(codigo))
            return QStringLiteral("Código de barras do boleto (CODIGO_BARRA_BOLETO) %1 deve conter 44 dígitos!").arg(codigo);
        if (!ValidaCodigoBarras(codigo))
            return QStringLiteral("Código de barras do boleto (CODIGO_BARRA_BOLETO) %1 com dígito verificador incorreto!").arg(codigo);
        if (const auto parte = parteQueDiscorda(Item, codigo))
            return QStringLiteral("Código de barras do boleto (CODIGO_BARRA_BOLETO) %1 não confere com %2 da modalidade: "
                                  "capture de novo o código de barras!")
                .arg(codigo, *parte);
        return std::nullopt;
    }
    // Rebuilt from its parts: never with the supplier's bank, which is often
    // another than the one that issued the boleto.
    if (vazio(Item, "CODIGO_BANCO_BOLETO"))
        return QStringLiteral("Código de barras do boleto sem o banco do boleto (CODIGO_BANCO): capture de novo o código de barras!");
    if (ColunaVencimento && dinheiro(Item, "VALOR_DOCUMENTO").isZero())
        return std::nullopt;  // rebuilt with its digit worked out
    // Here the code is joined from the stored parts with the stored digit, so the digit can be
    // wrong and has to be checked.
    const QString codigo = CodigoBarrasBoleto(Item, ColunaVencimento);
    // A longer part widens the field, which the writer refuses on its own.
    if (codigo.size() == 44 && !SoDigitos(codigo))
        return QStringLiteral("Código de barras do boleto %1 deve conter 44 dígitos!").arg(codigo);
    if (codigo.size() == 44 && !ValidaCodigoBarras(codigo))
        return QStringLiteral("Código de barras do boleto %1 (CODIGO_BANCO, DIGITO_CODIGO_BARRA, FATOR_VENCIMENTO, "
                              "VALOR_DOCUMENTO e CAMPO_LIVRE) com dígito verificador incorreto!")
            .arg(codigo);
    return std::nullopt;
}

std::optional<QString> ProblemaLinhaBoleto(const QString& Linha)
{
    const QString l = semSeparadores(Linha);
    // A wrong length or character is reported with the line as typed, so the user can recognise
    // it; the later message shows the bare digits.
    if (l.size() != 47 || !SoDigitos(l))
        return QStringLiteral("Linha digitável do boleto (LINHA_DIGITAVEL_BOLETO) %1 deve conter 47 dígitos!").arg(Linha.trimmed());
    // The field digits are checked on the line itself, but the general digit covers the whole bar
    // code, so the line is first turned into its 44 digits.
    if (!ValidaLinhaDigitavel(l) || !ValidaCodigoBarras(LinhaDigitavelParaCodBarra(l)))
        return QStringLiteral("Linha digitável do boleto (LINHA_DIGITAVEL_BOLETO) %1 com dígito verificador incorreto!").arg(l);
    return std::nullopt;
}

QString BancoDoBoleto(const TDataSet& Item)
{
    // Going through a number drops the leading zeros, so "001..." gives "1". A stored code of
    // another length is ignored in favour of the column.
    if (const QString codigo = inteiro(Item); codigo.size() == 44)
        return QString::number(codigo.left(3).toInt());
    return texto(Item, "CODIGO_BANCO_BOLETO").trimmed();
}

std::optional<QString> ProblemaLinhaConta(const QString& Linha)
{
    const QString linha = semSeparadores(Linha);
    if (linha.size() != 48 || !SoDigitos(linha))
        return QStringLiteral("Linha digitável da conta (LINHA_DIGITAVEL_BOLETO) %1 deve conter 48 dígitos!").arg(Linha.trimmed());
    if (!ValidaLinhaDigitavelArrecadacao(linha))
        return QStringLiteral("Linha digitável da conta (LINHA_DIGITAVEL_BOLETO) %1 com dígito verificador incorreto!").arg(linha);
    return std::nullopt;
}

std::optional<QString> ProblemaConta(const TDataSet& Item)
{
    const QString codigo = inteiro(Item);
    if (codigo.isEmpty())
        return QStringLiteral("Código de barras da conta (CODIGO_BARRA_BOLETO) não preenchido!");
    if (codigo.size() != 44 || !SoDigitos(codigo))
        return QStringLiteral("Código de barras da conta (CODIGO_BARRA_BOLETO) %1 deve conter 44 dígitos!").arg(codigo);
    // A first digit 8 marks a collection code, whose check digit is verified by another routine
    // than a boleto's; this test has to come before that check.
    if (!codigo.startsWith(u'8'))
        return QStringLiteral("Código de barras da conta (CODIGO_BARRA_BOLETO) %1 não é de conta ou tributo (deve começar com 8)!")
            .arg(codigo);
    if (!CodBarConfere(codigo))
        return QStringLiteral("Código de barras da conta (CODIGO_BARRA_BOLETO) %1 com dígito verificador incorreto!").arg(codigo);
    // The typed line is optional: without one the bar code alone decides. It is stripped here
    // because the comparison below needs the bare digits.
    const QString linha = semSeparadores(texto(Item, "LINHA_DIGITAVEL_BOLETO").trimmed());
    if (linha.isEmpty())
        return std::nullopt;
    if (const auto p = ProblemaLinhaConta(linha))
        return p;
    // A line can pass its own digits and still belong to another bill, so it is converted to a bar
    // code and compared whole.
    if (LinhaDigitavelContaParaCodBarra(linha) != codigo)
        return QStringLiteral("Linha digitável da conta (LINHA_DIGITAVEL_BOLETO) %1 não é a do código de barras %2!").arg(linha, codigo);
    return std::nullopt;
}

namespace {

// Points at the map inside the innermost living TLayoutsDaExecucao of this thread, and is null
// when there is none. It owns nothing.
thread_local QHash<int, LayoutCodBarBanco>* layoutsDaExecucao = nullptr;

LayoutCodBarBanco layoutDoBanco(int banco)
{
    if (!layoutsDaExecucao)
        return LayoutCodBarDoBanco(banco);
    // A bank without a layout is remembered too, as an empty entry, so it is also asked for only
    // once. The result is returned by value, so a later insertion cannot disturb a layout the
    // caller holds.
    auto it = layoutsDaExecucao->find(banco);
    if (it == layoutsDaExecucao->end())
        it = layoutsDaExecucao->insert(banco, LayoutCodBarDoBanco(banco));
    return *it;
}

// The items query names some of the part's columns its own way.
QString colunaDaParte(const char* coluna)
{
    const QLatin1String c(coluna);
    if (c == QLatin1String("CONTA_CORRENTE"))
        return QStringLiteral("CONTA_CORRENTE_FORNECEDOR");
    if (c == QLatin1String("DIGITO_CONTA_CORRENTE"))
        return QStringLiteral("DIGITO_CONTA_FORNECEDOR");
    if (c == QLatin1String("CODIGO_BANCO_BOLETO"))
        return QStringLiteral("CODIGO_BANCO");
    return c;
}

// Names the parts that lose their leading zeros when cut from the free field, where they fill a
// fixed width: "00123" becomes "123". Parts not named here keep their zeros.
bool numerica(const char* coluna)
{
    const QLatin1String c(coluna);
    return c == QLatin1String("CODIGO_AGENCIA_FORNECEDOR") || c == QLatin1String("CONTA_CORRENTE");
}

// The part the code itself holds at its FEBRABAN positions; null for a part
// only a bank's layout reads.
std::optional<QString> parteFebraban(const QString& codigo, QLatin1String c)
{
    // The number form matches how the bank is stored in the column: a code starting "001" gives
    // "1".
    if (c == QLatin1String("CODIGO_BANCO_BOLETO") || c == QLatin1String("CODIGO_BANCO"))
        return QString::number(codigo.left(3).toInt());
    if (c == QLatin1String("MOEDA") || c == QLatin1String("CODIGO_INDICE") || c == QLatin1String("CODIGO_MOEDA"))
        return codigo.mid(3, 1);
    if (c == QLatin1String("DIGITO_CODIGO_BARRA"))
        return codigo.mid(4, 1);
    if (c == QLatin1String("FATOR_VENCIMENTO"))
        return codigo.mid(5, 4);
    if (c == QLatin1String("CAMPO_LIVRE"))
        return codigo.mid(19, 25);
    if (c == QLatin1String("LINHA_DIGITAVEL_BOLETO"))
        return CodBarParaLinhaDigitavel(codigo);
    // The value comes back as whole centavos without leading zeros, "0000123456" as "123456";
    // ValorDocumentoBoleto turns the same digits into a Currency.
    if (c == QLatin1String("VALOR_DOCUMENTO"))
        return QString::number(codigo.mid(9, 10).toLongLong());
    return std::nullopt;
}

}  // namespace

QString CodigoInteiroQueConfere(const TDataSet& Item)
{
    const QString codigo = inteiro(Item);
    // The length is tested first because the other tests assume a full code. Codes starting with 8
    // are left out since their fields do not stand at a boleto's positions. Every failure gives
    // empty text, so callers need one test to know whether parts may be read from the code.
    if (codigo.size() != 44 || !SoDigitos(codigo) || codigo.startsWith(u'8') || !ValidaCodigoBarras(codigo))
        return {};
    return codigo;
}

// Tries three sources in order: the stored column, the fixed positions of the whole code, then the
// issuing bank's layout. Stored text is returned untrimmed, so callers trim where blanks matter.
QString ParteBoleto(const TDataSet& Item, const char* Coluna)
{
    const QString guardada = texto(Item, Coluna);
    if (!guardada.trimmed().isEmpty())
        return guardada;
    const QString codigo = CodigoInteiroQueConfere(Item);
    if (codigo.isEmpty())
        return guardada;
    // Fixed positions come before the layout, so a part found there costs no database read and
    // works for a bank that has no layout.
    if (const auto febraban = parteFebraban(codigo, QLatin1String(Coluna)))
        return *febraban;
    const LayoutCodBarBanco layout = layoutDoBanco(codigo.left(3).toInt());
    // The slices are keyed by the layout's own column names, hence the translation; a field the
    // layout lacks yields empty text.
    QString parte = FatiasLayoutCodBar(layout.campos, codigo).value(colunaDaParte(Coluna));
    // Converting text that is not all digits would turn it into 0, so such a part is left as cut.
    if (numerica(Coluna) && !parte.isEmpty() && SoDigitos(parte))
        parte = QString::number(parte.toLongLong());
    return parte;
}

QString LinhaDigitavelBoleto(const TDataSet& Item)
{
    return semSeparadores(ParteBoleto(Item, "LINHA_DIGITAVEL_BOLETO").trimmed());
}

Currency ValorDocumentoBoleto(const TDataSet& Item)
{
    // Zero counts as not stored. The value digits "0000123456" of a checked code give 1234.56;
    // without such a code the result stays zero.
    const Currency guardado = dinheiro(Item, "VALOR_DOCUMENTO");
    if (!guardado.isZero())
        return guardado;
    const QString codigo = CodigoInteiroQueConfere(Item);
    return codigo.isEmpty() ? guardado : Currency::fromCents(codigo.mid(9, 10).toLongLong());
}

std::optional<QString> FaltaParteDoLayout(const TDataSet& Item, const char* Coluna, const QString& Descricao)
{
    if (!vazio(Item, Coluna))
        return std::nullopt;
    const QString codigo = CodigoInteiroQueConfere(Item);
    // Once there is a checked code, a part at a fixed position can always be read, so only layout
    // parts can be missing from here on.
    if (codigo.isEmpty() || parteFebraban(codigo, QLatin1String(Coluna)))
        return std::nullopt;
    const int banco = codigo.left(3).toInt();
    const LayoutCodBarBanco layout = layoutDoBanco(banco);
    // Two causes get two messages because the remedy differs: here the bank has no layout fields
    // at all, below a layout exists but does not deliver this part.
    if (layout.campos.empty())
        return QStringLiteral("Boleto do banco %1 guardado só com o código de barras, sem %2 (%3): o banco %1 não tem lay-out "
                              "de código de barras cadastrado (Cadastro de Bancos, aba \"Tipos de Códigos de Barra\") que o "
                              "leia do campo livre. Cadastre o lay-out!")
            .arg(QString::number(banco), Descricao, QLatin1String(Coluna));
    // Asking ParteBoleto itself keeps this answer in step with what a writer calling it would
    // receive.
    if (ParteBoleto(Item, Coluna).trimmed().isEmpty())
        return QStringLiteral("Boleto do banco %1 guardado só com o código de barras, sem %2 (%3): o lay-out de código de "
                              "barras %4 do banco %1 (Cadastro de Bancos, aba \"Tipos de Códigos de Barra\") não tem o campo "
                              "%5. Acrescente-o ao lay-out!")
            .arg(QString::number(banco), Descricao, QLatin1String(Coluna), QString::number(qlonglong(layout.idTipoCodBar)),
                 colunaDaParte(Coluna));
    return std::nullopt;
}

// The previous map is remembered so that objects may nest: an inner one starts empty and hides the
// outer until it ends. They must therefore be destroyed on the same thread in reverse order of
// creation, as block scope does; otherwise the pointer could be left on a dead map.
TLayoutsDaExecucao::TLayoutsDaExecucao() : anterior_(layoutsDaExecucao) { layoutsDaExecucao = &layouts_; }

TLayoutsDaExecucao::~TLayoutsDaExecucao() { layoutsDaExecucao = anterior_; }

std::optional<QString> ProblemaCreditoOutroBanco(const TDataSet& Item, QStringView MetodoProprio, int BancoDoArquivo,
                                                 const QString& MetodosQueServem)
{
    // Only the method for credit at the file's own bank is examined; other methods pass here
    // without a look at the supplier's bank.
    if (BancoDoArquivo <= 0 || texto(Item, "MODALIDADE_PAGAMENTO").trimmed() != MetodoProprio)
        return std::nullopt;
    // Compared as a number, so "001" is the same bank as 1. A code with other characters than
    // digits is not judged here.
    const QString banco = texto(Item, "CODIGO_BANCO_FORNECEDOR").trimmed();
    // No bank at all is refused by the writers' own rules.
    if (banco.isEmpty() || !SoDigitos(banco) || banco.toLongLong() == BancoDoArquivo)
        return std::nullopt;
    return QStringLiteral("Modalidade %1 (crédito em conta no banco %2) para favorecido com conta no banco %3: "
                          "para crédito em conta de outro banco use a modalidade %4!")
        .arg(MetodoProprio.toString(), QString::number(BancoDoArquivo), banco, MetodosQueServem);
}

namespace {

QString recusaDoc(const QString& Oque, const QString& Substituto)
{
    return QStringLiteral("%1: o DOC não é mais compensado e o banco devolveria o pagamento; %2!").arg(Oque, Substituto);
}

}  // namespace

std::optional<QString> ProblemaModalidadeDoc(const TDataSet& Item, std::initializer_list<QStringView> MetodosDoc,
                                             const QString& Substituto)
{
    const QString metodo = texto(Item, "MODALIDADE_PAGAMENTO").trimmed();
    // The method is compared as text once trimmed, so "3" does not match a listed "03".
    if (std::find(MetodosDoc.begin(), MetodosDoc.end(), QStringView(metodo)) == MetodosDoc.end())
        return std::nullopt;
    return recusaDoc(QStringLiteral("Modalidade %1 (DOC)").arg(metodo), Substituto);
}

std::optional<QString> ProblemaCamaraDoc(const TDataSet& Item, QStringView Metodo, QStringView CamaraDoc,
                                         const QString& Substituto)
{
    // A transfer has no part to store a code: it goes as a TED.
    if (texto(Item, "MODALIDADE_PAGAMENTO").trimmed() != Metodo || texto(Item, "TIPO") == u"T")
        return std::nullopt;
    const QString camara = texto(Item, "CODIGO_COMPENSACAO").trimmed();
    // A missing code gets its own message, as the method alone does not tell a DOC from a TED.
    if (camara.isEmpty())
        return QStringLiteral("Modalidade %1 sem câmara de compensação: o pagamento iria sem o código da TED e o banco o "
                              "devolveria; %2!")
            .arg(Metodo.toString(), Substituto);
    // Equal as text or as a number, so "0700" is caught when the DOC's code is "700". The digits
    // test keeps a code with letters from being converted to 0 and compared. Another code, such as
    // "018", passes.
    if (camara != CamaraDoc && !(SoDigitos(camara) && camara.toLongLong() == CamaraDoc.toLongLong()))
        return std::nullopt;
    return recusaDoc(QStringLiteral("Modalidade %1 com câmara de compensação %2 (DOC)").arg(Metodo.toString(), camara), Substituto);
}

}  // namespace codbar_item

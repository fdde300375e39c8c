#pragma once
// Sources of the fields of the files written from the host's queries, for any
// writer's context that holds the paying account (Parametro) and the item
// (Item) on their current rows, and the treatments the layouts name.
#include "platform/app/Currency.h"
#include "platform/db/DataSet.h"
#include "remittance/layout/FormatacaoRemessa.h"
#include "remittance/layout/LayoutRegistro.h"

#include <zorva/errors.h>

#include <type_traits>

namespace fontes {

inline const layout::Tratamentos Corta{layout::Tratamento::Corta};
inline const layout::Tratamentos DigitosCorta{layout::Tratamento::Digitos, layout::Tratamento::Corta};
// Upper case without accents.
inline const layout::Tratamentos Plano{layout::Tratamento::Maiusculas, layout::Tratamento::SemAcentos};
// Cut to the width, upper case without accents.
inline const layout::Tratamentos Nome{layout::Tratamento::Corta, layout::Tratamento::Maiusculas,
                                      layout::Tratamento::SemAcentos};

// The tables name their columns by literals, found once per data set.
inline QString texto(const TDataSet* ds, const char* coluna) { return ds->FieldByStaticName(coluna)->AsString(); }
inline Currency dinheiro(const TDataSet* ds, const char* coluna) { return ds->FieldByStaticName(coluna)->AsCurrency(); }

// Written into the line, without a text of their own.
template <class C>
typename layout::Campos<C>::Fonte param(const char* coluna)
{
    return layout::FonteNaLinha<C>{[coluna](const C& c, QString& l) { l.append(texto(c.Parametro, coluna)); }};
}
template <class C>
typename layout::Campos<C>::Fonte item(const char* coluna)
{
    return layout::FonteNaLinha<C>{[coluna](const C& c, QString& l) { l.append(texto(c.Item, coluna)); }};
}
// An amount in centavos, never cut: one that does not fit widens the line.
template <class C>
typename layout::Campos<C>::Fonte centavos(Currency (*valor)(const C&))
{
    return layout::FonteNaLinha<C>{[valor](const C& c, QString& l) { AnexaCentavos(l, valor(c)); }};
}
template <class C>
typename layout::Campos<C>::Fonte numeroRegistro()
{
    return layout::FonteNaLinha<C>{[](const C& c, QString& l) { layout::AnexaInteiro(l, qint64(c.NumeroRegistro)); }};
}

// Each field of the record that the item's values would widen, as the message
// Mensagem(field, characters its content takes) gives for it; a negative
// amount, as the message of its conversion.
template <class C, class M>
    requires std::is_invocable_r_v<QString, M, const layout::Campo<C>&, qsizetype>
QStringList ValoresQueNaoCabem(const layout::Registro<C>& registro, const C& contexto, M Mensagem)
{
    QStringList r;
    try {
        for (const layout::Campo<C>* campo : layout::CamposQueNaoCabem(registro, contexto)) {
            QString conteudo;
            layout::RenderizaCampo(*campo, contexto, conteudo);
            r << Mensagem(*campo, conteudo.size());
        }
    } catch (const EConvertError& e) {
        r << e.Message();
    }
    return r;
}

// The same with one text for every field: "%1" the field, "%2" and "%3" its
// positions.
template <class C>
QStringList ValoresQueNaoCabem(const layout::Registro<C>& registro, const C& contexto, const QString& mensagem)
{
    return ValoresQueNaoCabem(registro, contexto, [&](const layout::Campo<C>& campo, qsizetype) {
        return mensagem.arg(campo.Descricao).arg(campo.Inicio).arg(campo.Fim);
    });
}

}  // namespace fontes

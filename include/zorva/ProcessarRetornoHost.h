#pragma once
// The host's side of a return reading: the bank's export, called with the
// host's own return screen the way the ERP's screen calls it; the settlement
// of the payments the file confirms; and the rows listed as a text table.
#include <zorva/TF_Processar_Retorno.h>
#include <zorva/errors.h>
#include <zorva/exports.h>

#include "platform/db/Database.h"

#include <QSet>
#include <QTextStream>
#include <QStringList>
#include <functional>
#include <libpq-fe.h>
#include <initializer_list>
#include <tuple>
#include <algorithm>
#include <memory>
#include <vector>

// The banks a return file can be read for, as the exports name them.
inline QStringList BancosRetorno()
{
    QStringList chaves;
    for (const BancoRetorno& b : BancosDeRetorno())
        chaves << QString::fromLatin1(b.chave);
    return chaves;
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

// Reads the file of Edit2 with the reader of the bank and shows the rows as
// that bank's. A refused or failed reading leaves the bank of the rows shown.
inline void LeRetorno(TF_Processar_Retorno& tela, const QString& banco,
                      const std::function<void(TF_Processar_Retorno&)>& leitor)
{
    leitor(tela);
    tela.MostraLeitura(banco.trimmed().toLower());
}

// ------------------------------------------------------------ settlement

// The columns of the return grid the settlement reads, found once.
struct ColunasDaBaixa {
    explicit ColunasDaBaixa(const TRetornoDataSet& q)
    {
        auto indice = [&](const char* nome) { return q.FieldByName(QString::fromLatin1(nome))->Index(); };
        situacao = indice("SITUACAO");
        dataPagamento = indice("DATA_PAGAMENTO");
        agendamento = indice("AGENDAMENTO");
        numero = indice("NUMERO_PAGAMENTO");
        parcela = indice("ID_TITULO_PAGAR_MODALIDADE");
        tipo = indice("TIPO");
        for (int i = 0; i < 5; ++i)
            ocorrencias[i] = indice(QByteArray("IR" + QByteArray::number(i + 1)).constData());
    }
    int situacao, dataPagamento, agendamento, numero, parcela, tipo, ocorrencias[5];
};

// What the row's occurrence codes answer by the table of the bank read; a
// bank without one answers nothing known.
inline RespostaBanco RespostaDaLinha(const QString& banco, int modoRetorno, const TRetornoDataSet& q, int linha,
                                     const ColunasDaBaixa& colunas)
{
    const BancoRetorno* b = BancoDeRetorno(banco);
    if (!b)
        return RespostaBanco::Desconhecida;
    return RespostaDasOcorrencias(*b->ocorrencias, modoRetorno, [&](int i) {
        return VarToStr(q.StoredValue(linha, colunas.ocorrencias[i])).trimmed();
    });
}

// Whether a row of a reading confirms a payment the bank made: an "OK" row
// with its payment date whose codes say paid by the bank's table. A
// scheduling (AGENDAMENTO 1), whatever the bank, settles nothing: the bank
// still holds the payment.
inline bool ConfirmaPagamento(const QString& banco, int modoRetorno, const TRetornoDataSet& q, int linha,
                              const ColunasDaBaixa& colunas)
{
    auto texto = [&](int coluna) { return VarToStr(q.StoredValue(linha, coluna)).trimmed(); };
    if (texto(colunas.situacao) != u"OK" || VarIsNull(q.StoredValue(linha, colunas.dataPagamento))
        || texto(colunas.agendamento) == u"1")
        return false;
    return RespostaDaLinha(banco, modoRetorno, q, linha, colunas) == RespostaBanco::Paga;
}
inline bool ConfirmaPagamento(const QString& banco, int modoRetorno, const TRetornoDataSet& q, int linha)
{
    return ConfirmaPagamento(banco, modoRetorno, q, linha, ColunasDaBaixa(q));
}

namespace retorno_host {

// An item number as the database key takes it, or empty.
inline QString chave(const Variant& v)
{
    const QString t = VarToStr(v).trimmed();
    if (t.isEmpty() || t.size() > 20)
        return QString();
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return QString();
    qsizetype zeros = 0;
    while (zeros < t.size() - 1 && t[zeros] == u'0')
        ++zeros;
    return t.mid(zeros);
}

// The items of one kind a return settles or marks, as the arrays the
// statements take: each item once (a file may repeat a line), in the order
// first read. Held as digits one after another in one buffer, a few bytes an
// item beside them, so that a return of a million lines holds tens of MB
// here, not hundreds; the arrays' texts are made as each statement is sent.
class ItensDeUmTipo {
public:
    // soSemOutro: a Safra row without a payment part, which is this kind's
    // only when no open item of the other kind has its number. numero and
    // parcela are digits (chave's).
    void Inclui(const QString& numero, const QString& parcela, const QDate& data, bool so)
    {
        itens_.push_back({quint32(digitos_.size()), quint8(numero.size()), quint8(parcela.size()), so, data});
        digitos_ += numero.toLatin1();
        digitos_ += parcela.toLatin1();
        unicos_ = false;
    }
    bool Vazio() const { return itens_.empty(); }
    qsizetype Tamanho() const { return qsizetype(itens_.size()); }
    // Leaves the first of each item (number, part and Safra's mark alike).
    void SemRepetidos()
    {
        if (unicos_)
            return;
        std::vector<quint32> ordem(itens_.size());
        for (size_t i = 0; i < ordem.size(); ++i)
            ordem[i] = quint32(i);
        auto chave = [&](quint32 i) {
            const Item& t = itens_[i];
            return std::tuple(numero(t), parcela(t), t.so);
        };
        std::stable_sort(ordem.begin(), ordem.end(), [&](quint32 x, quint32 y) { return chave(x) < chave(y); });
        std::vector<bool> repetido(itens_.size(), false);
        for (size_t k = 1; k < ordem.size(); ++k)
            if (chave(ordem[k]) == chave(ordem[k - 1]))
                repetido[ordem[k]] = true;
        size_t n = 0;
        for (size_t i = 0; i < itens_.size(); ++i)
            if (!repetido[i])
                itens_[n++] = itens_[i];
        itens_.resize(n);
        unicos_ = true;
    }
    // The arrays, as the statements take them ("{1,2}").
    static QString Numeros(std::initializer_list<const ItensDeUmTipo*> de)
    {
        QString t(u'{');
        for (const ItensDeUmTipo* d : de)
            for (const Item& i : d->itens_) {
                if (t.size() > 1)
                    t += u',';
                t += d->numero(i);
            }
        return t + u'}';
    }
    QString Numeros() const { return Numeros({this}); }
    QString Parcelas() const
    {
        return array([&](QString& t, const Item& i) { t += parcela(i); });
    }
    QString Datas() const
    {
        return array([](QString& t, const Item& i) {
            t += i.data.isValid() ? i.data.toString(Qt::ISODate) : QStringLiteral("NULL");
        });
    }
    QString SoSemOutro() const { return array([](QString& t, const Item& i) { t += i.so ? u't' : u'f'; }); }

private:
    struct Item {
        quint32 inicio;
        quint8 tamanhoNumero, tamanhoParcela;
        bool so;
        QDate data;
    };
    QLatin1StringView numero(const Item& i) const
    {
        return QLatin1StringView(digitos_.constData() + i.inicio, i.tamanhoNumero);
    }
    QLatin1StringView parcela(const Item& i) const
    {
        return QLatin1StringView(digitos_.constData() + i.inicio + i.tamanhoNumero, i.tamanhoParcela);
    }
    template <class Poe>
    QString array(Poe poe) const
    {
        QString t(u'{');
        t.reserve(qsizetype(itens_.size()) * 12 + 2);
        for (size_t k = 0; k < itens_.size(); ++k) {
            if (k)
                t += u',';
            poe(t, itens_[k]);
        }
        return t + u'}';
    }
    std::vector<Item> itens_;
    QByteArray digitos_;
    bool unicos_ = true;
};
// What a return settles (the payments made) and marks "R" (the items the
// bank refused), and the bank whose batches it answers (empty: any bank's,
// the generic file's, whose reader checked its header's bank).
struct ItensDoRetorno {
    ItensDeUmTipo titulos, transferencias, titulosRejeitados, transferenciasRejeitados;
    QString banco;
};

// The rows of the screen, by what their reading says of them.
inline ItensDoRetorno ItensDaTela(const TF_Processar_Retorno& tela)
{
    const TRetornoDataSet& q = *tela.Q_Retorno;
    ItensDoRetorno itens;
    if (const BancoRetorno* b = BancoDeRetorno(tela.BancoLido))
        itens.banco = QString::fromLatin1(b->codigo);
    const ColunasDaBaixa colunas(q);
    for (int r = 0; r < q.StoredRowCount(); ++r) {
        const bool pago = ConfirmaPagamento(tela.BancoLido, tela.ModoRetorno, q, r, colunas);
        // Only a refusal by the bank's table frees the part: a row the bank
        // may still pay is never marked.
        if (!pago
            && (VarToStr(q.StoredValue(r, colunas.situacao)).trimmed() != u"REJEITADO"
                || RespostaDaLinha(tela.BancoLido, tela.ModoRetorno, q, r, colunas) != RespostaBanco::Recusada))
            continue;
        const QString numero = chave(q.StoredValue(r, colunas.numero));
        if (numero.isEmpty())
            continue;
        QString parcela = chave(q.StoredValue(r, colunas.parcela));
        if (parcela.isEmpty())
            parcela = QStringLiteral("0");
        const QDate data = pago ? q.StoredValue(r, colunas.dataPagamento).toDate() : QDate();
        const QString tipo = VarToStr(q.StoredValue(r, colunas.tipo));
        ItensDeUmTipo& titulos = pago ? itens.titulos : itens.titulosRejeitados;
        ItensDeUmTipo& transferencias = pago ? itens.transferencias : itens.transferenciasRejeitados;
        if (tipo == u"T") {
            transferencias.Inclui(numero, QStringLiteral("0"), data, false);
        } else if (tela.BancoLido == u"safra" && parcela == u"0") {
            // Safra shows a transfer as a row of kind "X" without a payment
            // part, as it shows a title item without one.
            transferencias.Inclui(numero, QStringLiteral("0"), data, true);
            titulos.Inclui(numero, parcela, data, true);
        } else {
            titulos.Inclui(numero, parcela, data, false);
        }
    }
    for (ItensDeUmTipo* k : {&itens.titulos, &itens.transferencias, &itens.titulosRejeitados,
                             &itens.transferenciasRejeitados})
        k->SemRepetidos();
    return itens;
}

// The rows are locked in the order of their keys, titles before transfers,
// before any is changed: two settlements of the same items, whatever the
// order of their files, wait for each other instead of deadlocking.
inline const char* const kTravaTitulos =
    "select sequencial_item_pagamento from zorva_fin.item_pagamento_eletronico /*PRG #3756*/\n"
    " where sequencial_item_pagamento = any (cast($1 as numeric[]))\n"
    " order by sequencial_item_pagamento\n"
    "   for update";
inline const char* const kTravaTransferencias =
    "select id_item_pagamento_transf from zorva_fin.item_pagamento_transferencia /*PRG #3756*/\n"
    " where id_item_pagamento_transf = any (cast($1 as numeric[]))\n"
    " order by id_item_pagamento_transf\n"
    "   for update";
// An item settled meanwhile (by another screen, or an earlier press) is
// left as it is, and not counted; a refused item is marked only while it
// has no answer, so a payment confirmed by another return stays paid. As the
// readers match them, only items of a batch recorded as sent (or whose run
// was interrupted after its file was written), through the file's bank.
// The items are picked by their numbers first (the list of numbers beside
// the rows), and then matched to their rows: joined by number and part at
// once, the server would hash every open item of the table.
inline const char* const kMarcaTitulos =
    "update zorva_fin.item_pagamento_eletronico i /*PRG #3756*/\n"
    "   set retorno = $5, data_retorno = v.data\n"
    "  from unnest(cast($1 as numeric[]), cast($2 as numeric[]), cast($3 as date[]), cast($4 as boolean[]))\n"
    "       as v (numero, parcela, data, so_sem_outro)\n"
    " where i.sequencial_item_pagamento = any (cast($1 as numeric[]))\n"
    "   and i.sequencial_item_pagamento = v.numero\n"
    "   and coalesce(i.id_titulo_pagar_modalidade, 0) = v.parcela\n"
    "   and (i.retorno is null or (i.retorno <> 'O' and i.retorno <> $5))\n"
    "   and exists (select 1 from zorva_fin.v_lote_retorno l\n"
    "                where l.sequencial_pagamento = i.sequencial_pagamento\n"
    "                  and (l.enviado or l.arquivo_interrompido is not null)\n"
    "                  and (cast($6 as numeric) is null or l.codigo_banco = cast($6 as numeric)))\n"
    "   and (not v.so_sem_outro\n"
    "        or not exists (select 1 from zorva_fin.item_pagamento_transferencia t\n"
    "                        where t.id_item_pagamento_transf = v.numero\n"
    "                          and (t.retorno <> 'O' or t.retorno is null)))\n"
    "returning i.sequencial_item_pagamento";
inline const char* const kMarcaTransferencias =
    "update zorva_fin.item_pagamento_transferencia t /*PRG #3756*/\n"
    "   set retorno = $5, data_retorno = v.data\n"
    "  from unnest(cast($1 as numeric[]), cast($2 as numeric[]), cast($3 as date[]), cast($4 as boolean[]))\n"
    "       as v (numero, parcela, data, so_sem_outro)\n"
    " where t.id_item_pagamento_transf = v.numero\n"
    "   and (t.retorno is null or (t.retorno <> 'O' and t.retorno <> $5))\n"
    "   and exists (select 1 from zorva_fin.v_lote_retorno l\n"
    "                where l.sequencial_pagamento = t.sequencial_pagamento\n"
    "                  and (l.enviado or l.arquivo_interrompido is not null)\n"
    "                  and (cast($6 as numeric) is null or l.codigo_banco = cast($6 as numeric)))\n"
    "   and (not v.so_sem_outro\n"
    "        or not exists (select 1 from zorva_fin.item_pagamento_eletronico i\n"
    "                        where i.sequencial_item_pagamento = v.numero\n"
    "                          and coalesce(i.id_titulo_pagar_modalidade, 0) = 0\n"
    "                          and (i.retorno <> 'O' or i.retorno is null)))";

// The items the file pays, locked, that another session settled after the
// file was read (the reading shows only open items); picked by their numbers
// first, as kMarcaTitulos does.
inline const char* const kJaBaixados =
    "select (select count(*) from zorva_fin.item_pagamento_eletronico i /*PRG #3756*/\n"
    "          join unnest(cast($1 as numeric[]), cast($2 as numeric[])) as v (numero, parcela)\n"
    "            on i.sequencial_item_pagamento = v.numero\n"
    "           and coalesce(i.id_titulo_pagar_modalidade, 0) = v.parcela\n"
    "         where i.sequencial_item_pagamento = any (cast($1 as numeric[])) and i.retorno = 'O')\n"
    "     + (select count(*) from zorva_fin.item_pagamento_transferencia t\n"
    "         where t.id_item_pagamento_transf = any (cast($3 as numeric[]))\n"
    "           and t.retorno = 'O')";
// The items the file pays that are marked refused while their part is in
// another batch (sent again meanwhile): the other batches and their files.
inline const char* const kRejeitadosEmOutroLote =
    "select i.sequencial_item_pagamento, i.sequencial_pagamento, o.sequencial_pagamento, /*PRG #3756*/\n"
    "       coalesce(nullif(pe.nome_arquivo, ''), l.arquivo_interrompido), o.retorno\n"
    "  from unnest(cast($1 as numeric[]), cast($2 as numeric[])) as v (numero, parcela)\n"
    "  join zorva_fin.item_pagamento_eletronico i\n"
    "    on i.sequencial_item_pagamento = v.numero and coalesce(i.id_titulo_pagar_modalidade, 0) = v.parcela\n"
    "  join zorva_fin.item_pagamento_eletronico o\n"
    "    on o.id_titulo_pagar_modalidade = i.id_titulo_pagar_modalidade\n"
    "   and o.sequencial_pagamento <> i.sequencial_pagamento\n"
    "  left join zorva_fin.pagamento_eletronico pe on pe.sequencial_pagamento = o.sequencial_pagamento\n"
    "  left join zorva_fin.v_lote_retorno l on l.sequencial_pagamento = o.sequencial_pagamento\n"
    " where i.sequencial_item_pagamento = any (cast($1 as numeric[]))\n"
    "   and i.retorno = 'R' and coalesce(i.id_titulo_pagar_modalidade, 0) <> 0\n"
    " order by i.sequencial_item_pagamento, o.sequencial_pagamento";

// Runs between the settlement's steps ("travados": the rows are locked, none
// changed yet), so that a test can interleave two settlements there.
inline std::function<void(const char* passo)>& PassoDaBaixa()
{
    static std::function<void(const char*)> passo;
    return passo;
}

// What a settlement did.
struct ResultadoBaixa {
    int liquidados = 0;
    int rejeitados = 0;
    // Items the file pays that another session settled after the file was
    // read: left as they were, not counted.
    int baixadosPorOutra = 0;
    // Items marked refused that this file paid while their part is in
    // another batch too: what the clerk must ask the bank, one text each.
    QStringList pagosEmOutroLote;
};

// Settles and marks the items in one transaction of the session's (a
// savepoint inside the host's), all or nothing, with a few statements
// whatever the number of items.
inline ResultadoBaixa LiquidaItens(TDatabase& db, const ItensDoRetorno& itens)
{
    auto travaTodos = [&](const char* sql, const ItensDeUmTipo& a, const ItensDeUmTipo& b) {
        if (a.Vazio() && b.Vazio())
            return;
        TParam numeros;
        numeros.SetAsString(ItensDeUmTipo::Numeros({&a, &b}));
        db.Execute(QString::fromUtf8(sql), {&numeros});
    };
    QSet<QString> marcados;  // the title items paid by this settlement
    auto marca = [&](const char* sql, const ItensDeUmTipo& a, const char* marca) {
        if (a.Vazio())
            return 0;
        TParam numeros, parcelas, datas, so, retorno, banco;
        numeros.SetAsString(a.Numeros());
        parcelas.SetAsString(a.Parcelas());
        datas.SetAsString(a.Datas());
        so.SetAsString(a.SoSemOutro());
        retorno.SetAsString(QString::fromLatin1(marca));
        banco.SetAsString(itens.banco);
        const TPgResult feito =
            db.Execute(QString::fromUtf8(sql), {&numeros, &parcelas, &datas, &so, &retorno, &banco});
        if (sql == kMarcaTitulos && *marca == 'O')
            for (int i = 0; i < feito.rows(); ++i)
                marcados.insert(QString::fromUtf8(PQgetvalue(feito.get(), i, 0)));
        return feito.affected();
    };
    TLocalTransaction t(db);
    travaTodos(kTravaTitulos, itens.titulos, itens.titulosRejeitados);
    travaTodos(kTravaTransferencias, itens.transferencias, itens.transferenciasRejeitados);
    if (PassoDaBaixa())
        PassoDaBaixa()("travados");
    ResultadoBaixa r;
    // Read under the locks: what another session settled has been committed.
    struct OutroLote {
        QString item, lote, outro, arquivo, retorno;
    };
    std::vector<OutroLote> outros;
    if (!itens.titulos.Vazio() || !itens.transferencias.Vazio()) {
        TParam numeros, parcelas, transferencias;
        numeros.SetAsString(itens.titulos.Numeros());
        parcelas.SetAsString(itens.titulos.Parcelas());
        transferencias.SetAsString(itens.transferencias.Numeros());
        const TPgResult ja = db.Execute(QString::fromUtf8(kJaBaixados), {&numeros, &parcelas, &transferencias});
        r.baixadosPorOutra = ja.rows() > 0 ? QString::fromUtf8(PQgetvalue(ja.get(), 0, 0)).toInt() : 0;
        if (!itens.titulos.Vazio()) {
            const TPgResult e = db.Execute(QString::fromUtf8(kRejeitadosEmOutroLote), {&numeros, &parcelas});
            auto texto = [&](int linha, int coluna) {
                return PQgetisnull(e.get(), linha, coluna) ? QString()
                                                            : QString::fromUtf8(PQgetvalue(e.get(), linha, coluna));
            };
            for (int i = 0; i < e.rows(); ++i)
                outros.push_back({texto(i, 0), texto(i, 1), texto(i, 2), texto(i, 3), texto(i, 4)});
        }
    }
    r.liquidados = marca(kMarcaTitulos, itens.titulos, "O") + marca(kMarcaTransferencias, itens.transferencias, "O");
    // A refused item paid now, whose part went again in another batch: the
    // bank may pay it twice.
    for (size_t i = 0; i < outros.size();) {
        const QString item = outros[i].item;
        QStringList lotes;
        for (; i < outros.size() && outros[i].item == item; ++i) {
            const OutroLote& o = outros[i];
            lotes << (o.arquivo.isEmpty() ? QStringLiteral("no lote %1, sem arquivo enviado").arg(o.outro)
                                          : QStringLiteral("no lote %1 (arquivo %2)").arg(o.outro, o.arquivo))
                         + (o.retorno == u"O"   ? QStringLiteral(", já pago pelo banco")
                            : o.retorno == u"R" ? QStringLiteral(", recusado pelo banco")
                                                : QString());
        }
        if (!marcados.contains(item))
            continue;
        r.pagosEmOutroLote << QStringLiteral("o item %1 do lote %2 estava marcado como rejeitado e este retorno o "
                                             "confirma como pago, mas a mesma parcela está também %3")
                                  .arg(item, outros[i - 1].lote, lotes.join(QStringLiteral("; ")));
    }
    // After the payments: a line repeated as paid and as refused leaves its
    // item paid.
    r.rejeitados = marca(kMarcaTitulos, itens.titulosRejeitados, "R")
                   + marca(kMarcaTransferencias, itens.transferenciasRejeitados, "R");
    t.Commit();
    return r;
}

// What went wrong with a settlement, as the clerk reads it: what happened to
// the payments and what to do, then the server's own text.
inline QString MensagemFalhaBaixa(const EDatabaseError& e)
{
    const QString estado = e.SqlState();
    QString significado;
    if (estado.startsWith(QStringLiteral("08")) || estado.startsWith(QStringLiteral("57P")) || estado == u"25P03")
        significado = QStringLiteral(
            "A conexão com o banco de dados caiu durante a baixa do retorno. A baixa é feita por inteiro ou não é "
            "feita: se a conexão caiu antes de ela ser gravada, nenhum pagamento foi baixado. Entre no sistema de "
            "novo, leia o arquivo outra vez (os pagamentos já baixados não aparecem mais) e processe o retorno.");
    else if (estado == u"57014")
        significado = QStringLiteral(
            "A baixa do retorno passou do tempo limite do banco de dados e foi cancelada: nenhum pagamento foi "
            "baixado. Processe o retorno de novo; se o tempo se esgotar outra vez, peça ao administrador do banco "
            "de dados que confira o tempo limite.");
    else if (estado == u"40P01" || estado == u"40001")
        significado = QStringLiteral(
            "A baixa do retorno foi desfeita porque outro usuário gravava os mesmos pagamentos ao mesmo tempo: "
            "nenhum pagamento foi baixado por esta baixa. Processe o retorno de novo; o que o outro usuário já "
            "baixou fica como está.");
    else if (estado == u"55P03")
        significado = QStringLiteral(
            "Os pagamentos deste retorno estão sendo alterados por outro usuário e a baixa não pôde esperar por "
            "ele: nenhum pagamento foi baixado. Processe o retorno de novo daqui a pouco.");
    else
        significado = QStringLiteral("A baixa do retorno falhou e foi desfeita: nenhum pagamento foi baixado.");
    return significado + QStringLiteral("\n\nMensagem do banco de dados: ") + e.Message();
}

}  // namespace retorno_host

// Settles, in one transaction, the open items whose payment the rows of the
// screen confirm (RETORNO "O" and DATA_RETORNO the row's payment date, so a
// later reading of the file finds them no more), and marks RETORNO "R" on the
// items the bank refused, which may then be sent again. An item already
// settled (by an earlier press, another screen or a second row of the same
// item) is counted once, by the settlement that settled it.
inline retorno_host::ResultadoBaixa BaixaRetorno(TF_Processar_Retorno& tela)
{
    TDatabase* db = tela.Q_LocalizaPagamento->Database();
    if (!db)
        throw EDatabaseError(QStringLiteral("Banco de dados 'Data_Base' não encontrado"));
    try {
        return retorno_host::LiquidaItens(*db, retorno_host::ItensDaTela(tela));
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(retorno_host::MensagemFalhaBaixa(e), e.SqlState());
    }
}

// The payments settled.
inline int LiquidaRetorno(TF_Processar_Retorno& tela) { return BaixaRetorno(tela).liquidados; }

// "Processa Retorno": the settlement and what it did.
inline void ProcessaRetorno(TF_Processar_Retorno& tela)
{
    const retorno_host::ResultadoBaixa r = BaixaRetorno(tela);
    // The rows are settled: pressing again would only say so.
    tela.b_processa->setEnabled(false);
    const int n = r.liquidados;
    const int outra = r.baixadosPorOutra;
    const QString porOutra =
        outra == 1 ? QStringLiteral("1 item que o arquivo confirma acabou de ser baixado por outra sessão, depois "
                                    "que o arquivo foi lido aqui, e ficou como ela o deixou.")
                   : QStringLiteral("%1 itens que o arquivo confirma acabaram de ser baixados por outra sessão, "
                                    "depois que o arquivo foi lido aqui, e ficaram como ela os deixou.")
                         .arg(outra);
    QString texto = n == 0 && outra > 0
                        ? QStringLiteral("Nenhum pagamento foi baixado por esta tela: ") + porOutra
                    : n == 0 ? QStringLiteral("Nenhum pagamento foi baixado: o arquivo não confirma pagamento de "
                                              "item em aberto.")
                    : n == 1 ? QStringLiteral("1 pagamento baixado.")
                             : QStringLiteral("%1 pagamentos baixados.").arg(n);
    if (n > 0 && outra > 0)
        texto += u' ' + porOutra;
    if (r.rejeitados == 1)
        texto += QStringLiteral(" 1 item recusado pelo banco foi marcado como rejeitado e pode ser enviado de novo.");
    else if (r.rejeitados > 1)
        texto += QStringLiteral(" %1 itens recusados pelo banco foram marcados como rejeitados e podem ser enviados "
                                "de novo.")
                     .arg(r.rejeitados);
    MessageDlg(texto, TMsgDlgType::Information, mbOK);
    if (!r.pagosEmOutroLote.isEmpty())
        MessageDlg(QStringLiteral("Atenção! %1. Pergunte ao banco se pagou também a parcela no outro lote: se pagou, "
                                  "a parcela foi paga duas vezes e um dos pagamentos deve ser devolvido; se ainda "
                                  "não pagou, peça ao banco que cancele o pagamento do outro lote.")
                       .arg(r.pagosEmOutroLote.join(QStringLiteral("; "))),
                   TMsgDlgType::Warning, mbOK);
}

// The screen's buttons on a reader: the bank chosen on the screen names it.
inline void PreparaTelaRetorno(
    TF_Processar_Retorno& tela,
    const std::function<void(const QString& banco, TF_Processar_Retorno&)>& leitorDoBanco)
{
    tela.AoLer = [leitorDoBanco](TF_Processar_Retorno& t) {
        const QString banco = t.BancoEscolhido();
        LeRetorno(t, banco, [&](TF_Processar_Retorno& tt) { leitorDoBanco(banco, tt); });
    };
    tela.AoProcessar = ProcessaRetorno;
}

namespace retorno_host {

// A cell of the grid as the table prints it.
inline QString TextoDaCelula(const TRetornoDataSet& q, int linha, int coluna)
{
    const Variant v = q.StoredValue(linha, coluna);
    if (VarIsNull(v))
        return QString();
    const TFieldType t = q.Field(coluna)->DataType();
    if (t == TFieldType::Date)
        return v.toDate().toString(formatSettings().qtDateFormat());
    if (t == TFieldType::BCD)
        return VarToCurrency(v).toString(2, formatSettings().DecimalSeparator);
    return VarToStr(v);
}

}  // namespace retorno_host

// The screen's mode, caption and button, then its rows as an aligned table,
// a line at a time: the columns' widths are taken in a first pass over the
// rows, and each row is made again as it is written, so that what is held
// is one row, whatever the number of rows.
inline void EscreveTabelaRetorno(const TF_Processar_Retorno& tela, QTextStream& saida)
{
    const TRetornoDataSet& q = *tela.Q_Retorno;
    saida << QStringLiteral("Modo: %1 (%2)  Processa Retorno: %3\n")
                 .arg(tela.ModoRetorno)
                 .arg(tela.Label8->text(), tela.b_processa->isEnabled() ? QStringLiteral("habilitado")
                                                                       : QStringLiteral("desabilitado"));
    if (!q.Active())
        return;
    const int colunas = q.FieldCount();
    std::vector<int> larguras(size_t(colunas), 0);
    for (int c = 0; c < colunas; ++c)
        larguras[size_t(c)] = int(q.Field(c)->FieldName().size());
    for (int r = 0; r < q.StoredRowCount(); ++r)
        for (int c = 0; c < colunas; ++c)
            larguras[size_t(c)] = qMax(larguras[size_t(c)], int(retorno_host::TextoDaCelula(q, r, c).size()));
    QString s;
    auto escreve = [&](const auto& celula) {
        s.clear();
        for (int c = 0; c < colunas; ++c) {
            if (c)
                s += QLatin1StringView("  ");
            const QString t = celula(c);
            s += t;
            s += QString(qMax(0, larguras[size_t(c)] - int(t.size())), u' ');
        }
        while (s.endsWith(u' '))
            s.chop(1);
        saida << s << '\n';
    };
    escreve([&](int c) { return q.Field(c)->FieldName(); });
    for (int r = 0; r < q.StoredRowCount(); ++r)
        escreve([&](int c) { return retorno_host::TextoDaCelula(q, r, c); });
    saida << QStringLiteral("%1 linha(s)\n").arg(q.StoredRowCount());
}

// The same table as one text.
inline QString TabelaRetorno(const TF_Processar_Retorno& tela)
{
    QString out;
    QTextStream saida(&out);
    EscreveTabelaRetorno(tela, saida);
    saida.flush();
    return out;
}

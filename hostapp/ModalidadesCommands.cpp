// The payment parts of a title: "modalidades --titulo N" lists each part as
// the title's detail page reads it (payee defaults included) with its state
// at the bank, then the title's totals and its portfolio value.
#include "BancoDoHost.h"
#include "HostCommands.h"

#include "payment_methods/modalidade/ModalidadesTitulo.h"
#include "platform/db/Query.h"

namespace {

QString opcao(const QStringList& args, const char* nome)
{
    const int at = int(args.indexOf(QString::fromLatin1(nome)));
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

QString dinheiro(const TField* f) { return f->IsNull() ? QStringLiteral("0,00") : f->AsCurrency().toString(2, u','); }

int modalidades(HostContext& ctx)
{
    bool ok = false;
    const qint64 titulo = opcao(ctx.args, "--titulo").toLongLong(&ok);
    if (!ok) {
        ctx.out << "uso: modalidades --titulo N" << Qt::endl;
        return 2;
    }
    BancoDoHost banco(ctx.session);
    TQuery t;
    t.SetDatabaseName(QStringLiteral("Data_Base"));
    t.SQL().Add(QStringLiteral("SELECT T.NUMERO_TITULO, T.VALOR, T.VALOR_CARTEIRA, T.DATA_BAIXA, F.RAZAO_SOCIAL"
                               " FROM ZORVA_FIN.TITULO_PAGAR T LEFT JOIN ZORVA_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"
                               " WHERE T.SEQUENCIAL_TITULO_PAGAR = :TITULO"));
    t.ParamByName(QStringLiteral("TITULO")).SetAsInteger(titulo);
    t.Open();
    if (t.IsEmpty()) {
        ctx.out << "Título " << titulo << " não encontrado." << Qt::endl;
        return 1;
    }
    ctx.out << "Título " << titulo << " \"" << t.FieldByName("NUMERO_TITULO")->AsString() << "\" de "
            << t.FieldByName("RAZAO_SOCIAL")->AsString() << ", valor " << dinheiro(t.FieldByName("VALOR")) << Qt::endl;

    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL().SetText(ModalidadesTitulo::SqlModalidades());
    q.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetAsInteger(titulo);
    q.Open();
    TQuery situacao;
    situacao.SetDatabaseName(QStringLiteral("Data_Base"));
    situacao.SQL().Add(QStringLiteral(
        "SELECT CASE WHEN EXISTS (SELECT 1 FROM ZORVA_FIN.PAGAMENTO_TITULO P WHERE P.ID_TITULO_PAGAR_MODALIDADE = :PARTE) THEN 'liquidada'"
        " WHEN EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I WHERE I.ID_TITULO_PAGAR_MODALIDADE = :PARTE AND I.RETORNO = 'R') THEN 'rejeitada'"
        " WHEN EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I JOIN ZORVA_FIN.PAGAMENTO_ELETRONICO E"
        "  ON E.SEQUENCIAL_PAGAMENTO = I.SEQUENCIAL_PAGAMENTO WHERE I.ID_TITULO_PAGAR_MODALIDADE = :PARTE AND E.SITUACAO = 'E') THEN 'enviada'"
        " WHEN EXISTS (SELECT 1 FROM ZORVA_FIN.ITEM_PAGAMENTO_ELETRONICO I WHERE I.ID_TITULO_PAGAR_MODALIDADE = :PARTE) THEN 'em lote aberto'"
        " ELSE 'livre' END"));
    ctx.out << "Modalidades: " << q.RecordCount() << Qt::endl;
    for (q.First(); !q.Eof(); q.Next()) {
        situacao.Close();
        situacao.ParamByName(QStringLiteral("PARTE")).SetValue(q.FieldByName("ID_TITULO_PAGAR_MODALIDADE")->Value());
        situacao.Open();
        ctx.out << "  " << q.FieldByName("ID_TITULO_PAGAR_MODALIDADE")->AsString().rightJustified(6) << "  banco "
                << q.FieldByName("CODIGO_BANCO_MODALIDADE")->AsString().rightJustified(3) << "  "
                << q.FieldByName("MODALIDADE_PAGAMENTO")->AsString().leftJustified(3) << " "
                << q.FieldByName("DESCRICAO_MODALIDADE")->AsString().left(45).leftJustified(45) << " "
                << dinheiro(q.FieldByName("VALOR")).rightJustified(12) << "  favorecido " << q.FieldByName("CODIGO_BANCO_FORNECEDOR")->AsString()
                << "/" << q.FieldByName("CODIGO_AGENCIA_FORNECEDOR")->AsString() << "-" << q.FieldByName("DIGITO_AGENCIA_FORNECEDOR")->AsString()
                << "/" << q.FieldByName("CONTA_CORRENTE_FORNECEDOR")->AsString() << "-" << q.FieldByName("DIGITO_CONTA_FORNECEDOR")->AsString()
                << "  (" << situacao.Field(0)->AsString() << ")" << Qt::endl;
    }
    TQuery total;
    total.SetDatabaseName(QStringLiteral("Data_Base"));
    total.SQL().SetText(ModalidadesTitulo::SqlTotalModalidades());
    total.ParamByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).SetAsInteger(titulo);
    total.Open();
    if (!q.IsEmpty()) {
        q.First();
        ctx.out << "Lançado " << dinheiro(q.FieldByName("VALOR_TOTAL_LANCADO")) << ", liquidado " << dinheiro(q.FieldByName("VALOR_TOTAL_LIQUIDADO"))
                << ", rejeitado " << dinheiro(q.FieldByName("VALOR_TOTAL_REJEITADO")) << Qt::endl;
    }
    const Currency comprometido = total.FieldByName("VALOR_TOTAL")->AsCurrency() - total.FieldByName("VALOR_MODALIDADE_BAIXADA")->AsCurrency();
    ctx.out << "Comprometido em modalidades abertas " << comprometido.toString(2, u',') << ", em carteira "
            << dinheiro(t.FieldByName("VALOR_CARTEIRA")) << Qt::endl;
    return 0;
}

const HostRegistrar comando(QStringLiteral("modalidades"), QStringLiteral("modalidades --titulo N"), modalidades);

}  // namespace

#include "printing/MarcaDuplicata.h"

#include "framework/U_Erro.h"
#include "platform/db/Query.h"
#include "printing/ReservaImpressao.h"
#include "platform/ui/Dialogs.h"

#include <zorva/RDprint.h>
#include <zorva/errors.h>

#include <set>

std::vector<qint64> DuplicatasAMarcar(const std::vector<qint64>& SequenciaisTituloReceber)
{
    TQuery q;
    q.SetDatabaseName(QStringLiteral("Data_Base"));
    q.SQL().SetText(QStringLiteral("SELECT sequencial_titulo_receber, situacao_duplicata FROM ZORVA_FIN.TITULO_RECEBER\n"
                                   " WHERE sequencial_titulo_receber = ANY (CAST(:titulos AS numeric[]))\n"
                                   "   AND situacao_duplicata IN ('G', 'I')\n"
                                   " ORDER BY sequencial_titulo_receber"));
    q.ParamByName(QStringLiteral("titulos")).SetValue(ListaDeChaves(SequenciaisTituloReceber));
    q.Open();
    std::vector<qint64> r;
    QStringList impressas;
    for (q.First(); !q.Eof(); q.Next())
        if (q.Field(1)->AsString() == u"I")
            impressas << q.Field(0)->AsString();
        else
            r.push_back(q.Field(0)->AsInteger());
    if (!impressas.isEmpty())
        throw Exception(QStringLiteral("Duplicata já impressa do(s) título(s) %1. Nenhuma duplicata foi impressa!")
                            .arg(impressas.join(QStringLiteral(", "))));
    return r;
}

void MarcaDuplicatasImpressas(const std::vector<qint64>& SequenciaisTituloReceber)
{
    if (SequenciaisTituloReceber.empty())
        return;
    std::set<qint64> marcados;
    try {
        TQuery marca;
        marca.SetDatabaseName(QStringLiteral("Data_Base"));
        marca.SQL().SetText(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET situacao_duplicata = 'I'\n"
                                           " WHERE sequencial_titulo_receber = ANY (CAST(:titulos AS numeric[]))\n"
                                           "   AND situacao_duplicata = 'G'\n"
                                           "RETURNING sequencial_titulo_receber"));
        marca.ParamByName(QStringLiteral("titulos")).SetValue(ListaDeChaves(SequenciaisTituloReceber));
        marcados = ChavesAlteradas(marca);
    } catch (const std::exception& e) {
        throw Exception(QStringLiteral("As duplicatas foram impressas, mas não puderam ser marcadas como impressas (%1). "
                                       "Nenhuma duplicata foi marcada!")
                            .arg(MensagemDe(e).trimmed()));
    }
    QStringList alterados;
    for (qint64 t : SequenciaisTituloReceber)
        if (!marcados.count(t))
            alterados << QString::number(t);
    if (!alterados.isEmpty())
        throw Exception(QStringLiteral("Título(s) %1 alterado(s) por outro usuário: a duplicata não foi marcada como impressa. "
                                       "As folhas impressas para eles não valem: inutilize-as.")
                            .arg(alterados.join(QStringLiteral(", "))));
}

void AvisaEnvio(const TRDprint& Impressora, const QString& Documentos)
{
    const QString aviso = Impressora.AvisoDeEnvio(Documentos);
    if (!aviso.isEmpty())
        MessageDlg(aviso, TMsgDlgType::Information, mbOK);
}

void AvisaVisualizacao(const TRDprint& Impressora, const QString& Texto)
{
    if (Impressora.Visualizado())
        MessageDlg(Texto, TMsgDlgType::Information, mbOK);
}

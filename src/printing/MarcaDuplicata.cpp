#include "printing/MarcaDuplicata.h"

#include "platform/db/Query.h"
#include "platform/ui/Dialogs.h"

#include <zorva/RDprint.h>

void MarcaDuplicatasImpressas(const std::vector<Variant>& SequenciaisTituloReceber)
{
    if (SequenciaisTituloReceber.empty())
        return;
    TQuery marca;
    marca.SetDatabaseName(QStringLiteral("Data_Base"));
    marca.SQL().SetText(QStringLiteral("UPDATE ZORVA_FIN.TITULO_RECEBER SET situacao_duplicata = 'I'\n"
                                       " WHERE sequencial_titulo_receber = :sequencial_titulo_receber\n"
                                       "   AND situacao_duplicata = 'G'"));
    TLocalTransaction unidade(*marca.Database());
    for (const Variant& s : SequenciaisTituloReceber) {
        marca.ParamByName(QStringLiteral("sequencial_titulo_receber")).SetValue(s);
        marca.ExecSQL();
    }
    unidade.Commit();
}

void AvisaEnvio(const TRDprint& Impressora, const QString& Documentos)
{
    const QString aviso = Impressora.AvisoDeEnvio(Documentos);
    if (!aviso.isEmpty())
        MessageDlg(aviso, TMsgDlgType::Information, mbOK);
}

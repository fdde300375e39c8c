// The run's services as the library provides them: the inconsistency log and
// its report, the configuration, the workstation's clock.
#include "framework/U_Rotinas_Banco.h"
#include "remittance/execucao/ExecucaoRemessa.h"
#include "remittance/execucao/U_Log_Remessa.h"

TServicosRemessa ServicosRemessaPadrao()
{
    TServicosRemessa s;
    s.GravaLog = [](const QString& m, double titulo, double fornecedor) { GravaLogRemessa(m, titulo, fornecedor); };
    s.ExisteLog = [] { return ExisteLogRemessa(); };
    s.LimpaLog = [] { LimpaLogRemessa(); };
    s.ExibeRelatorioLog = [](const QString& empresa, const QString& numero, const QString& data, QObject* dono) {
        ExibeRelatorioLogRemessa(empresa, numero, data, dono);
    };
    s.ValorConfiguracao = [](const QString& campo) { return ValorConfiguracao(campo); };
    s.Agora = [] { return QDateTime::currentDateTime(); };
    return s;
}

#pragma once
// Re-reads a remittance file the writer has just closed and decides whether it
// may be recorded as sent: line lengths by bank and layout, file and lote
// header, trailer, the records' own numbers, count of details and total
// against the run's numbers.
#include "remittance/execucao/EstadoRemessa.h"

#include <QString>
#include <QStringList>
#include <functional>

// Families of layouts whose header, trailer, numbering and count rules
// differ; each layout's descriptor names its own. Outra: only the widths, the
// boletos' and bills' codes and the total are checked.
enum class TFamiliaVerificacao { BancoDoBrasil, Bradesco500, Cnab240, Hsbc, Unibanco, Citibank, Safra, Outra };

struct TVerificacaoRemessa {
    bool Aprovado = true;
    QStringList Mensagens;  // in the order found; each is one information box
};

// CodigoBanco and Leiaute are the batch's CODIGO_BANCO and LEIAUTE_PAGFOR;
// Arquivo is the path the file was written under (Windows-1252). Every problem
// sets Estado.ErroArquivoRemessa to 1, which the checker never clears. When
// given, AoEncontrar receives each message as soon as it is found, so that a
// conversion error later in the check does not hide the earlier ones.
// A numeric field that does not read as a whole number raises EConvertError
// (ErroArquivoRemessa is 1 by then); a file that cannot be read, EInOutError.
TVerificacaoRemessa VerificaArquivoRemessa(int CodigoBanco, const QString& Leiaute, const QString& Arquivo,
                                           TRemessaEstado& Estado,
                                           const std::function<void(const QString&)>& AoEncontrar = {});

#pragma once
// The bank register's questions to the database: homologation, references
// that keep a bank from being deleted, the columns a bar-code field may fill,
// the default layout, the next field order and the copy of a layout. Every
// value travels as a bound parameter.
#include "platform/db/Variant.h"

#include <QString>
#include <QStringList>

// The bank has a homologated boleto account (its own, or one whose
// correspondent account is at the bank).
bool BancoPossuiHomologacaoBoleto(const Variant& CodigoBanco);

// Agencies, bar-code layouts, statement mappings, financial products or
// payment parts (paying or payee bank) refer to the bank.
bool BancoPossuiReferencias(const Variant& CodigoBanco);

// The name of the payment-part column a bar-code field names, upper case;
// empty when the row has no such column (its key and its title are not offered).
QString ColunaModalidade(const QString& Nome);

// Another layout of the bank is its default.
bool ExisteTipoCodBarPadrao(const Variant& CodigoBanco, const Variant& IdTipoCodBar);

// The order a new field of the layout and TIPO takes: the highest stored plus 1.
int ProximaOrdemConfigBoleto(const Variant& IdTipoCodBar, int Tipo);

// Another stored field of the layout and TIPO already fills VALOR_DOCUMENTO.
bool ValorDocumentoJaInformado(const Variant& IdTipoCodBar, int Tipo, const Variant& SequencialConfigBoleto);

// Copies the layout with its fields to the bank, in one statement (atomic by
// itself, under the data layer's savepoint inside a host's transaction).
// Returns the new layout's id; Null when the layout or the bank does not exist.
Variant CopiaTipoCodBar(const Variant& IdTipoCodBarOrigem, const Variant& CodigoBancoDestino);

// The unique index that keeps one default layout per bank.
inline constexpr const char* IndiceTipoCodBarPadrao = "tipo_codbar_um_padrao";

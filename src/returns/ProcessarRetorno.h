#pragma once
// The return readers: each empties the screen's return grid, reads the file
// named in its Edit2 and fills one row per payment line that matches an open
// electronic-payment item; it sets the screen's mode, mode caption and process
// button by the bank's rules and writes nothing to the database.
//
// Errors reach the caller: EInOutError (file), EConvertError (a value of a
// line, with the line number), EDatabaseError (a lookup), EAbort (a
// remittance file refused, after the warning).
class TF_Processar_Retorno;

// CNAB 240 family (one reader, one profile per bank).
void ProcessarRetornoBrasil(TF_Processar_Retorno& form);
void ProcessarRetornoCNAB240(TF_Processar_Retorno& form);
void ProcessarRetornoBradescoCNAB240(TF_Processar_Retorno& form);
void ProcessarRetornoREAL(TF_Processar_Retorno& form);
void ProcessarRetornoHSBC(TF_Processar_Retorno& form);
void ProcessarRetornoItau(TF_Processar_Retorno& form);
void ProcessarRetornoSantander(TF_Processar_Retorno& form);

// Bradesco PAG-FOR of 500 columns.
void ProcessarRetornoBradesco(TF_Processar_Retorno& form);
// Unibanco's own layout.
void ProcessarRetornoUnibanco(TF_Processar_Retorno& form);
// Safra's own layout.
void ProcessarRetornoSafra(TF_Processar_Retorno& form);

-- What the payable-title list reads, for the criteria role of the filter.
GRANT SELECT ON zorva_fin.titulo_pagar, zorva_fin.especie_titulo, zorva_fin.especie_titulo_usuario,
  zorva_fin.indice, zorva_fin.cotacao_indice, zorva_mat.fornecedor, zorva_fin.cliente, zorva_fis.empresa,
  zorva_fin.banco, zorva_fin.titulo_pagar_aprovacao, zorva_fin.item_pagamento_eletronico,
  zorva_fin.titulo_pagar_modalidade, zorva_fin.pagamento_titulo, zorva_fin.pagamento_fatura,
  zorva_fin.movimento_bancario, zorva_fin.conta_corrente, zorva_fin.agencia, zorva_fin.contrato_cambio,
  zorva_fin.conta_corrente_entidade, zorva.config_zorva, zorva.empresas_permitidas, zorva.empresa_permitida_usuario,
  zorva_ven.ordem_venda, zorva_ven.invoice, zorva_mat.nota_entrada_invoice, zorva_mat.vencimentos_nota,
  zorva_rh.funcionario TO zorva_criterio;
GRANT EXECUTE ON FUNCTION zorva_fin.valor_indice(numeric, timestamp), zorva_fin.pkg_titulo_pagar__valor_pago(numeric),
  zorva_fin.pkg_titulo_pagar__valor_aberto(numeric, timestamp), zorva_fin.pkg_titulo_pagar__valor_liquidado(numeric, timestamp, numeric),
  zorva_fin.pkg_titulo_pagar__valor_atualizado(numeric, timestamp), zorva_fin.descricao_titulo(numeric),
  zorva.permissao_empresa(numeric) TO zorva_criterio;

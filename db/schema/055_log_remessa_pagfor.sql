-- ZORVA_FIN.LOG_REMESSA_PAGFOR: the remittance validation log, one row per
-- problem a run found. The rows are written on a connection of their own and
-- committed one by one, but they belong to the host session whose run wrote
-- them (its zorva.sessao_atual(), which the writing connection takes over): the
-- view shows and deletes only those, so runs on other workstations never see or
-- clear each other's rows. ID_LOG_REMESSA keeps the order they were written in.
CREATE TABLE zorva_fin.log_remessa_pagfor_dados (
  id_log_remessa          bigserial PRIMARY KEY,
  sessao                  text NOT NULL DEFAULT zorva.sessao_atual(),
  data_gravacao           timestamp NOT NULL DEFAULT clock_timestamp(),
  sequencial_titulo_pagar numeric(15),
  codigo_fornecedor       numeric(15),
  observacao              varchar(500)
);
CREATE INDEX log_remessa_pagfor_dados_sessao ON zorva_fin.log_remessa_pagfor_dados (sessao, id_log_remessa);

CREATE VIEW zorva_fin.log_remessa_pagfor AS
  SELECT sequencial_titulo_pagar, codigo_fornecedor, observacao, id_log_remessa
    FROM zorva_fin.log_remessa_pagfor_dados
   WHERE sessao = zorva.sessao_atual();

-- Occurrences of payable titles, their attachments and the payment receipts.

-- Occurrence types: whether they ask for a complement, of which kind, and
-- whether the host restricts them to granted users.
ALTER TABLE zorva_fin.ocorrencia_pagar ADD COLUMN IF NOT EXISTS complemento numeric(1) DEFAULT 0;
ALTER TABLE zorva_fin.ocorrencia_pagar ADD COLUMN IF NOT EXISTS tipo_complemento varchar(1);
ALTER TABLE zorva_fin.ocorrencia_pagar ADD COLUMN IF NOT EXISTS campo_modificacao varchar(1);
ALTER TABLE zorva_fin.ocorrencia_pagar ADD COLUMN IF NOT EXISTS atualiza_titulo numeric(1) DEFAULT 0;
ALTER TABLE zorva_fin.ocorrencia_pagar ADD COLUMN IF NOT EXISTS restrita numeric(1) DEFAULT 0;
CREATE TABLE IF NOT EXISTS zorva_fin.ocorrencia_pagar_usuario (
  id_ocorrencia_pagar numeric(10) NOT NULL,
  username            varchar(60) NOT NULL,
  PRIMARY KEY (id_ocorrencia_pagar, username)
);

CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_historico_ocorrencia;
ALTER TABLE zorva_fin.historico_ocorrencia ADD COLUMN IF NOT EXISTS data                    timestamp;
ALTER TABLE zorva_fin.historico_ocorrencia ADD COLUMN IF NOT EXISTS usuario                 varchar(60);
ALTER TABLE zorva_fin.historico_ocorrencia ADD COLUMN IF NOT EXISTS complemento             varchar(100);
ALTER TABLE zorva_fin.historico_ocorrencia ADD COLUMN IF NOT EXISTS observacao              varchar(1024);
ALTER TABLE zorva_fin.historico_ocorrencia ADD COLUMN IF NOT EXISTS data_criacao            timestamp;
ALTER TABLE zorva_fin.historico_ocorrencia ADD COLUMN IF NOT EXISTS sequencial_nota_entrada numeric(15);
ALTER TABLE zorva_fin.historico_ocorrencia ADD COLUMN IF NOT EXISTS origem                  varchar(1);
-- The title's value an occurrence replaced, given back when it is deleted.
ALTER TABLE zorva_fin.historico_ocorrencia ADD COLUMN IF NOT EXISTS valor_anterior          varchar(100);

CREATE TABLE IF NOT EXISTS zorva_fin.ocorrencia_logistica (
  id_ocorrencia_logistica numeric(15) NOT NULL,
  id_historico_ocorrencia numeric(15) NOT NULL
);
CREATE INDEX IF NOT EXISTS ocorrencia_logistica_historico ON zorva_fin.ocorrencia_logistica (id_historico_ocorrencia);

ALTER TABLE zorva_rh.funcionario ADD COLUMN IF NOT EXISTS permite_excluir_ocorrencia numeric(1) DEFAULT 0;

-- 1 when the session's user may use the occurrence type.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_ocorrencia_pagar__permissao_usuario(p_id numeric) RETURNS integer
LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN coalesce(o.restrita, 0) = 0 THEN 1
              WHEN EXISTS (SELECT 1 FROM zorva_fin.ocorrencia_pagar_usuario u
                            WHERE u.id_ocorrencia_pagar = o.id_ocorrencia_pagar
                              AND upper(trim(u.username)) = upper(session_user::text)) THEN 1
              ELSE 0 END
    FROM zorva_fin.ocorrencia_pagar o WHERE o.id_ocorrencia_pagar = p_id
$$;

-- Title-changing occurrences: a type "C" with "U" writes its complement into
-- the title's NUMERO_TITULO, with "R" into NUMERO_TITULO_BANCO. The value it
-- replaced is kept on the row and given back when the row goes; such rows go
-- newest first, so each one gives back what the one before it left.
CREATE OR REPLACE FUNCTION zorva_fin.historico_ocorrencia_atualiza_titulo() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
  v_tipo zorva_fin.ocorrencia_pagar%ROWTYPE;
  v_linha zorva_fin.historico_ocorrencia%ROWTYPE;
BEGIN
  IF TG_OP = 'INSERT' THEN
    v_linha := NEW;
  ELSE
    v_linha := OLD;
  END IF;
  SELECT * INTO v_tipo FROM zorva_fin.ocorrencia_pagar WHERE id_ocorrencia_pagar = v_linha.id_ocorrencia_pagar;
  IF coalesce(v_tipo.atualiza_titulo, 0) <> 1 THEN
    RETURN v_linha;
  END IF;
  IF TG_OP = 'INSERT' THEN
    IF v_tipo.tipo_complemento = 'C' AND v_tipo.campo_modificacao = 'U' THEN
      SELECT numero_titulo INTO NEW.valor_anterior FROM zorva_fin.titulo_pagar
       WHERE sequencial_titulo_pagar = NEW.sequencial_titulo_pagar;
      UPDATE zorva_fin.titulo_pagar SET numero_titulo = NEW.complemento
       WHERE sequencial_titulo_pagar = NEW.sequencial_titulo_pagar;
    ELSIF v_tipo.tipo_complemento = 'C' AND v_tipo.campo_modificacao = 'R' THEN
      SELECT numero_titulo_banco INTO NEW.valor_anterior FROM zorva_fin.titulo_pagar
       WHERE sequencial_titulo_pagar = NEW.sequencial_titulo_pagar;
      UPDATE zorva_fin.titulo_pagar SET numero_titulo_banco = NEW.complemento
       WHERE sequencial_titulo_pagar = NEW.sequencial_titulo_pagar;
    END IF;
    RETURN NEW;
  END IF;
  IF EXISTS (SELECT 1 FROM zorva_fin.historico_ocorrencia h
               JOIN zorva_fin.ocorrencia_pagar o ON o.id_ocorrencia_pagar = h.id_ocorrencia_pagar
              WHERE h.sequencial_titulo_pagar = OLD.sequencial_titulo_pagar
                AND o.atualiza_titulo = 1
                AND h.id_historico_ocorrencia <> OLD.id_historico_ocorrencia
                AND (coalesce(h.data_criacao, '-infinity'), h.id_historico_ocorrencia)
                    > (coalesce(OLD.data_criacao, '-infinity'), OLD.id_historico_ocorrencia)) THEN
    RAISE EXCEPTION 'Exclusão Não Permitida! As instruções que estão configuradas para atualizar dados do titulo devem ser excluídas de acordo com a ordem de criação das mesmas, a última criada deverá ser a primeira a ser excluída.';
  END IF;
  IF OLD.valor_anterior IS NOT NULL AND v_tipo.tipo_complemento = 'C' THEN
    IF v_tipo.campo_modificacao = 'U' THEN
      UPDATE zorva_fin.titulo_pagar SET numero_titulo = OLD.valor_anterior
       WHERE sequencial_titulo_pagar = OLD.sequencial_titulo_pagar;
    ELSIF v_tipo.campo_modificacao = 'R' THEN
      UPDATE zorva_fin.titulo_pagar SET numero_titulo_banco = OLD.valor_anterior
       WHERE sequencial_titulo_pagar = OLD.sequencial_titulo_pagar;
    END IF;
  END IF;
  RETURN OLD;
END $$;

CREATE OR REPLACE TRIGGER historico_ocorrencia_atualiza_titulo
  BEFORE INSERT OR DELETE ON zorva_fin.historico_ocorrencia
  FOR EACH ROW EXECUTE FUNCTION zorva_fin.historico_ocorrencia_atualiza_titulo();

-- Attachments of titles and of incoming invoices.
CREATE SEQUENCE IF NOT EXISTS zorva_fin.sq_titulo_pagar_anexos;
ALTER TABLE zorva_fin.titulo_pagar_anexos ADD COLUMN IF NOT EXISTS descricao    varchar(250);
ALTER TABLE zorva_fin.titulo_pagar_anexos ADD COLUMN IF NOT EXISTS nome_arquivo varchar(260);
ALTER TABLE zorva_fin.titulo_pagar_anexos ADD COLUMN IF NOT EXISTS arquivo      bytea;
CREATE TABLE IF NOT EXISTS zorva_mat.nota_entrada (
  sequencial_nota_entrada numeric(15) PRIMARY KEY
);
CREATE TABLE IF NOT EXISTS zorva_mat.nota_entrada_anexos (
  id_nota_entrada_anexos  numeric(15) PRIMARY KEY,
  sequencial_nota_entrada numeric(15) NOT NULL
);
ALTER TABLE zorva_mat.nota_entrada_anexos ADD COLUMN IF NOT EXISTS descricao    varchar(250);
ALTER TABLE zorva_mat.nota_entrada_anexos ADD COLUMN IF NOT EXISTS nome_arquivo varchar(260);
ALTER TABLE zorva_mat.nota_entrada_anexos ADD COLUMN IF NOT EXISTS arquivo      bytea;
CREATE INDEX IF NOT EXISTS nota_entrada_anexos_nota ON zorva_mat.nota_entrada_anexos (sequencial_nota_entrada);

-- Which stored types open in the desktop's viewer (the others are only
-- saved), and the largest file that may be attached, in MB.
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS tipos_anexo_abrir varchar(400)
  DEFAULT 'pdf;png;jpg;jpeg;gif;bmp;tif;tiff;txt;csv;xml;odt;ods;doc;docx;xls;xlsx';
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS tamanho_maximo_anexo_mb numeric(6) DEFAULT 20;

-- Livestock settlements that tie an invoice to the titles that pay it.
CREATE TABLE IF NOT EXISTS zorva_pec.acerto (
  id_acerto numeric(15) PRIMARY KEY
);
CREATE TABLE IF NOT EXISTS zorva_pec.acerto_nota_fiscal (
  id_acerto               numeric(15) NOT NULL,
  sequencial_nota_entrada numeric(15) NOT NULL
);
CREATE TABLE IF NOT EXISTS zorva_pec.acerto_forma_pagamento (
  id_acerto               numeric(15) NOT NULL,
  sequencial_titulo_pagar numeric(15)
);
CREATE INDEX IF NOT EXISTS acerto_forma_pagamento_titulo ON zorva_pec.acerto_forma_pagamento (sequencial_titulo_pagar);

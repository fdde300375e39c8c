-- Payment receipts of payable titles: settlement types, the formatting
-- routines the receipts print, the package texts of a receipt row, the
-- titles' view and the two settings.

ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS recibo_titulo_pagar  numeric(1) DEFAULT 0;
ALTER TABLE zorva.config_zorva ADD COLUMN IF NOT EXISTS imprime_recibo_pagar varchar(20);

-- Settlement types: PAGAR 1 for the types that pay a payable title; TIPO
-- "B", "C" or "D" for the kinds a receipt lists.
CREATE TABLE IF NOT EXISTS zorva_fin.tipo_baixa (
  codigo_tipo_baixa numeric(5) PRIMARY KEY
);
ALTER TABLE zorva_fin.tipo_baixa ADD COLUMN IF NOT EXISTS descricao varchar(60);
ALTER TABLE zorva_fin.tipo_baixa ADD COLUMN IF NOT EXISTS pagar     numeric(1) DEFAULT 0;
ALTER TABLE zorva_fin.tipo_baixa ADD COLUMN IF NOT EXISTS tipo      varchar(1);

ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS endereco           varchar(60);
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS numero             varchar(10);
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS cidade             varchar(60);
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS cep                varchar(10);
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS uf                 varchar(2);
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS cgc                varchar(20);
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS tipo_pessoa        varchar(1);
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS inscricao_estadual varchar(20);
ALTER TABLE zorva_fis.empresa ADD COLUMN IF NOT EXISTS fax                varchar(20);
ALTER TABLE zorva_fin.cliente ADD COLUMN IF NOT EXISTS fone               varchar(20);
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS codigo_cliente numeric(10);
ALTER TABLE zorva_fin.titulo_pagar ADD COLUMN IF NOT EXISTS observacao     varchar(4000);

-- ZORVA.FORMATA_CNPJ / FORMATA_CPF: the digits of the number with the usual
-- dots, slash and dash; a number of another length comes back as it was.
CREATE OR REPLACE FUNCTION zorva.formata_cnpj(p_numero text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN length(d) = 14
              THEN substr(d, 1, 2) || '.' || substr(d, 3, 3) || '.' || substr(d, 6, 3) || '/' || substr(d, 9, 4) || '-' || substr(d, 13, 2)
              ELSE p_numero END
    FROM (SELECT regexp_replace(COALESCE(p_numero, ''), '[^0-9]', '', 'g') d) x
$$;
CREATE OR REPLACE FUNCTION zorva.formata_cpf(p_numero text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN length(d) = 11
              THEN substr(d, 1, 3) || '.' || substr(d, 4, 3) || '.' || substr(d, 7, 3) || '-' || substr(d, 10, 2)
              ELSE p_numero END
    FROM (SELECT regexp_replace(COALESCE(p_numero, ''), '[^0-9]', '', 'g') d) x
$$;
-- ZORVA.FORMATA_RG_INSCRICAO: a company's state registration in its state's
-- grouping (São Paulo's 12 digits in threes), "ISENTO" kept; a person's
-- identity number as typed.
CREATE OR REPLACE FUNCTION zorva.formata_rg_inscricao(p_numero text, p_tipo_pessoa text, p_uf text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN COALESCE(p_tipo_pessoa, 'J') <> 'J' OR upper(trim(COALESCE(p_numero, ''))) = 'ISENTO' THEN p_numero
              WHEN upper(p_uf) = 'SP' AND length(d) = 12
              THEN substr(d, 1, 3) || '.' || substr(d, 4, 3) || '.' || substr(d, 7, 3) || '.' || substr(d, 10, 3)
              ELSE p_numero END
    FROM (SELECT regexp_replace(COALESCE(p_numero, ''), '[^0-9]', '', 'g') d) x
$$;

-- ZORVA_FIN.VALOR_LIQUIDO_PAGAR: what an open title costs to pay today; 0 settled.
CREATE OR REPLACE FUNCTION zorva_fin.valor_liquido_pagar(p_titulo numeric) RETURNS numeric
LANGUAGE sql STABLE AS $$
  SELECT COALESCE(zorva_fin.pkg_titulo_pagar__valor_atualizado(p_titulo, CURRENT_DATE::timestamp), 0)
$$;

-- The titles of the receipt selection (ZORVA.CLAUSULA_IN key 0) of the
-- companies the session may use, with the receipt row each belongs to: its
-- payee (customer when set, else supplier) and settled/open group. When the
-- receipts print by payment date (layouts C and D), only titles paid on that
-- date take part.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__titulos_recibo(p_data date)
RETURNS TABLE (sequencial_titulo_pagar numeric, cliente integer, codigo numeric, liquidada integer)
LANGUAGE sql STABLE AS $$
  SELECT t.sequencial_titulo_pagar,
         CASE WHEN t.codigo_cliente IS NULL THEN 0 ELSE 1 END,
         COALESCE(t.codigo_cliente, t.codigo_fornecedor),
         CASE WHEN t.data_baixa IS NULL THEN 0 ELSE 1 END
    FROM zorva_fin.titulo_pagar t
   WHERE t.sequencial_titulo_pagar IN (SELECT c.numero FROM zorva.clausula_in c WHERE c.chave = 0)
     AND t.codigo_empresa IN (SELECT e.codigo_empresa FROM zorva.empresas_permitidas e)
     AND (COALESCE((SELECT upper(z.imprime_recibo_pagar) FROM zorva.config_zorva z LIMIT 1), '') NOT IN ('LAYOUT_C', 'LAYOUT_D')
          OR EXISTS (SELECT 1 FROM zorva_fin.pagamento_titulo p
                      WHERE p.sequencial_titulo_pagar = t.sequencial_titulo_pagar AND p.data::date = p_data))
$$;

-- The titles of one receipt row.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__titulos_do_recibo(p_cliente numeric, p_codigo numeric,
    p_liquidada numeric, p_data date)
RETURNS SETOF numeric LANGUAGE sql STABLE AS $$
  SELECT r.sequencial_titulo_pagar FROM zorva_fin.pkg_titulo_pagar__titulos_recibo(p_data) r
   WHERE r.cliente = p_cliente AND r.codigo = p_codigo AND r.liquidada = p_liquidada
$$;

-- The texts of a receipt row: its titles' numbers, emission and due dates
-- (each once, in order) and notes.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__concatena_numero_titulo(p_cliente numeric, p_codigo numeric,
    p_liquidada numeric, p_data date) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT string_agg(trim(t.numero_titulo), ', ' ORDER BY t.numero_titulo, t.sequencial_titulo_pagar)
    FROM zorva_fin.titulo_pagar t
   WHERE t.sequencial_titulo_pagar IN (SELECT zorva_fin.pkg_titulo_pagar__titulos_do_recibo(p_cliente, p_codigo, p_liquidada, p_data))
$$;
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__concatena_data_emissao(p_cliente numeric, p_codigo numeric,
    p_liquidada numeric, p_data date) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT string_agg(to_char(d, 'DD/MM/YYYY'), ', ' ORDER BY d)
    FROM (SELECT DISTINCT t.data_emissao::date d FROM zorva_fin.titulo_pagar t
           WHERE t.data_emissao IS NOT NULL
             AND t.sequencial_titulo_pagar IN (SELECT zorva_fin.pkg_titulo_pagar__titulos_do_recibo(p_cliente, p_codigo, p_liquidada, p_data))) x
$$;
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__concatena_data_vencimento(p_cliente numeric, p_codigo numeric,
    p_liquidada numeric, p_data date) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT string_agg(to_char(d, 'DD/MM/YYYY'), ', ' ORDER BY d)
    FROM (SELECT DISTINCT t.data_vencimento::date d FROM zorva_fin.titulo_pagar t
           WHERE t.data_vencimento IS NOT NULL
             AND t.sequencial_titulo_pagar IN (SELECT zorva_fin.pkg_titulo_pagar__titulos_do_recibo(p_cliente, p_codigo, p_liquidada, p_data))) x
$$;
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__concatena_obs_titulo_recibo(p_cliente numeric, p_codigo numeric,
    p_liquidada numeric, p_data date) RETURNS text
LANGUAGE sql STABLE AS $$
  SELECT string_agg(trim(t.observacao), '; ' ORDER BY t.numero_titulo, t.sequencial_titulo_pagar)
    FROM zorva_fin.titulo_pagar t
   WHERE trim(COALESCE(t.observacao, '')) <> ''
     AND t.sequencial_titulo_pagar IN (SELECT zorva_fin.pkg_titulo_pagar__titulos_do_recibo(p_cliente, p_codigo, p_liquidada, p_data))
$$;

-- What was paid on the titles of one receipt row (those of the receipts'
-- date), one line per element, of every date: title payments, invoice payments, each reversal twice (the
-- reversed movement adds, the movement the reversal generated subtracts, so
-- the pair nets to nothing) and the amounts of the occurrences that add to
-- the title. Complements keep their decimal comma.
CREATE OR REPLACE FUNCTION zorva_fin.pkg_titulo_pagar__pagamentos_recibo(p_cliente numeric, p_codigo numeric,
    p_liquidada numeric, p_data date)
RETURNS TABLE (data date, tipo text, documento text, valor_liquido numeric)
LANGUAGE sql STABLE AS $$
  WITH titulos AS (SELECT zorva_fin.pkg_titulo_pagar__titulos_do_recibo(p_cliente, p_codigo, p_liquidada, p_data) s)
  SELECT p.data::date, tb.descricao::text, '(' || COALESCE(m.codigo_especie_movimento, '') || ') ' || COALESCE(m.documento, ''),
         p.valor_liquido
    FROM zorva_fin.pagamento_titulo p
    LEFT JOIN zorva_fin.movimento_bancario m ON m.sequencial_movimento_bancario = p.sequencial_movimento_bancario
    LEFT JOIN zorva_fin.tipo_baixa tb ON tb.codigo_tipo_baixa = p.codigo_tipo_baixa
   WHERE p.sequencial_titulo_pagar IN (SELECT s FROM titulos)
  UNION ALL
  SELECT f.data::date, tb.descricao::text, '(' || COALESCE(e.codigo_especie, '') || ') ' || COALESCE(t.numero_titulo, ''),
         f.valor_liquido
    FROM zorva_fin.pagamento_fatura f
    JOIN zorva_fin.titulo_pagar t ON t.sequencial_titulo_pagar = f.sequencial_titulo_pagar
    LEFT JOIN zorva_fin.especie_titulo e ON e.sequencial_especie_titulo = t.sequencial_especie_titulo
    LEFT JOIN zorva_fin.tipo_baixa tb ON tb.codigo_tipo_baixa = f.codigo_tipo_baixa
   WHERE f.sequencial_titulo_pagar IN (SELECT s FROM titulos)
  UNION ALL
  SELECT m.data::date, tb.descricao::text, '(' || COALESCE(m.codigo_especie_movimento, '') || ') ' || COALESCE(m.documento, ''),
         CASE WHEN m.sequencial_movimento_bancario = ep.id_movimento_estornado THEN ept.valor_liquido ELSE -ept.valor_liquido END
    FROM zorva_fin.estorno_pagamento_titulo ept
    JOIN zorva_fin.estorno_pagamento ep ON ep.id_estorno_pagamento = ept.id_estorno_pagamento
    JOIN zorva_fin.movimento_bancario m ON m.sequencial_movimento_bancario IN (ep.id_movimento_estornado, ep.id_movimento_gerado)
    LEFT JOIN zorva_fin.tipo_baixa tb ON tb.codigo_tipo_baixa = ept.codigo_tipo_baixa
   WHERE ept.sequencial_titulo_pagar IN (SELECT s FROM titulos)
  UNION ALL
  SELECT h.data::date, o.descricao::text, '(OCOR.)', replace(replace(trim(h.complemento), '.', ''), ',', '.')::numeric
    FROM zorva_fin.historico_ocorrencia h
    JOIN zorva_fin.ocorrencia_pagar o ON o.id_ocorrencia_pagar = h.id_ocorrencia_pagar
   WHERE h.sequencial_titulo_pagar IN (SELECT s FROM titulos)
     AND o.complemento = 1 AND o.tipo_complemento = 'N' AND o.atualiza_titulo = 1 AND o.campo_modificacao = 'A'
     AND trim(COALESCE(h.complemento, '')) ~ '^-?[0-9.]*[0-9](,[0-9]+)?$'
$$;

-- ZORVA_FIN.V_TITULO_PAGAR: the title with what it costs to pay today.
CREATE OR REPLACE VIEW zorva_fin.v_titulo_pagar AS
  SELECT t.sequencial_titulo_pagar, t.codigo_empresa, t.codigo_fornecedor, t.codigo_cliente, t.numero_titulo,
         t.data_emissao, t.data_vencimento_original, t.data_vencimento, t.data_baixa, t.valor, t.valor_pago, t.multa,
         t.mora_diaria, t.desconto, t.data_desconto, t.desconto_diario, t.abatimento, t.valor_juros, t.taxa_boleto,
         CASE t.tipo_desconto WHEN 'P' THEN '%' WHEN 'V' THEN '$' END AS desc_tipo_desconto, t.observacao,
         zorva_fin.valor_liquido_pagar(t.sequencial_titulo_pagar) AS valor_liquido
    FROM zorva_fin.titulo_pagar t;


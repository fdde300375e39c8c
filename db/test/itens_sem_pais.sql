-- For tests and benchmarks only, in a database of their own: the item tables
-- filled without the payment batches, titles and accounts they belong to. The
-- session also runs with "session_replication_role = replica", which leaves
-- the foreign keys unchecked; here every required column but the key becomes
-- optional.
do $$
declare c record;
begin
  for c in select table_name, column_name from information_schema.columns col
            where table_schema = 'zorva_fin' and is_nullable = 'NO'
              and table_name in ('item_pagamento_eletronico', 'item_pagamento_transferencia',
                                 'titulo_pagar_modalidade')
              and not exists (select 1 from information_schema.key_column_usage k
                                join information_schema.table_constraints t
                                  on t.constraint_schema = k.constraint_schema
                                 and t.constraint_name = k.constraint_name
                               where t.constraint_type = 'PRIMARY KEY' and k.table_schema = col.table_schema
                                 and k.table_name = col.table_name and k.column_name = col.column_name)
  loop
    execute format('alter table zorva_fin.%I alter column %I drop not null', c.table_name, c.column_name);
  end loop;
end $$;

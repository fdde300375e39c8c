// The same CNAB 240 return as the reader's benchmark (100,000 lines by
// default, details of segment A, every field drawn line by line as the
// benchmark draws it), parsed by an npm CNAB parser (nodenab), five times;
// or, given a file, that file parsed once, as a whole process of its own.
// Run by bench/pares/compara.sh; not part of the benchmarks or CI.
//   node retorno_nodenab.js [LINHAS]
//   node retorno_nodenab.js ARQUIVO
const path = require('path');
const { Layout, RetornoFile } = require('nodenab');
function linha(s) { return (s + ' '.repeat(240)).slice(0, 240); }
// A number of field k of detail i, as the reader's benchmark draws it: every
// field changes from line to line.
function sorteio(i, k) {
  let x = (Math.imul(i, 0x9E3779B1) + Math.imul(k, 0x85EBCA77)) >>> 0;
  x = (x ^ (x >>> 16)) >>> 0;
  x = Math.imul(x, 0x7FEB352D) >>> 0;
  x = (x ^ (x >>> 15)) >>> 0;
  x = Math.imul(x, 0x846CA68B) >>> 0;
  return (x ^ (x >>> 16)) >>> 0;
}
function detalheA(i) {
  const l = Array(240).fill(' ');
  const em = (c, t) => { for (let k = 0; k < t.length; k++) l[c - 1 + k] = t[k]; };
  const numero = (n, d) => String(n).padStart(d, '0').slice(-d);
  const de = (opcoes, k) => opcoes[sorteio(i, k) % opcoes.length];
  const data = (k) => numero(1 + sorteio(i, k) % 28, 2) + numero(1 + sorteio(i, k + 1) % 12, 2) + numero(2023 + sorteio(i, k + 2) % 3, 4);
  const digitos = ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9'];
  const codigos = ['AG', 'AN', 'AR', 'BC', 'HF', '01', 'AE'];
  em(1, '2370001300001A000');
  em(9, numero(i % 100000, 5));
  em(18, de(['000', '018', '700'], 1));
  em(21, de(['001', '033', '104', '237', '341', '399', '745', '756'], 2));
  em(24, numero(sorteio(i, 3) % 100000, 5));
  em(29, de([...digitos, 'X'], 4));
  em(30, numero(sorteio(i, 5) % 1000000000, 12));
  em(42, de([...digitos, 'X'], 6));
  em(43, de([...digitos, ' '], 7));
  const nome = de(['COMERCIAL', 'DISTRIBUIDORA', 'INDUSTRIA', 'TRANSPORTES', 'MERCADO', 'PAPELARIA', 'CONSTRUTORA',
                   'AUTO PECAS', 'FARMACIA', 'LABORATORIO', 'ELETRICA', 'METALURGICA'], 8) + ' ' +
    de(['SAO JOSE', 'BOA VISTA', 'SANTA RITA', 'PAULISTA', 'DO SUL', 'NOVA ERA', 'ALVORADA', 'CENTRAL', 'UNIAO',
        'PROGRESSO', 'ESPERANCA', 'MODELO', 'AURORA'], 9) + ' ' + (sorteio(i, 11) % 1000) + ' ' +
    de(['LTDA', 'ME', 'EIRELI', 'S A', 'EPP'], 10);
  em(44, nome.slice(0, 30));
  em(74, numero(i, 20));
  em(94, data(12));
  em(102, 'BRL000000000000000');
  em(120, numero(1 + sorteio(i, 15) % 10000000, 15));
  em(135, numero(sorteio(i, 16) % 1000000000, 20));
  em(155, sorteio(i, 18) % 20 === 0 ? '00000000' : data(19));
  em(163, numero(1 + sorteio(i, 22) % 10000000, 15));
  em(230, '0');
  const r = sorteio(i, 23) % 100;
  em(231, r < 70 ? '00' : r < 85 ? 'BD' : de(codigos, 24));
  for (let k = 0; k < 4; k++)
    if (sorteio(i, 25 + k) % 4 === 0) em(233 + 2 * k, de(codigos, 30 + k));
  return l.join('');
}
const dir = path.dirname(require.resolve('nodenab/package.json'));
const layout = new Layout(237, '240', 'multipag_transferencias', { layoutPath: path.join(dir, 'layouts') });
if (process.argv[2] && !/^[0-9]+$/.test(process.argv[2])) {
  const r = new RetornoFile(layout, require('fs').readFileSync(process.argv[2], 'latin1')).generate();
  console.log(`nodenab: ${process.argv[2]} lido`);
  process.exit(0);
}
const n = Number(process.argv[2] || 100000);
const linhas = [linha('23700000'), linha('23700011C2003')];
for (let i = 1; i <= n - 4; i++) linhas.push(detalheA(i));
linhas.push(linha('23700015'), linha('23799999'));
const texto = linhas.join('\r\n') + '\r\n';
for (let v = 0; v < 5; v++) {
  const t0 = process.hrtime.bigint();
  const r = new RetornoFile(layout, texto).generate();
  const s = Number(process.hrtime.bigint() - t0) / 1e9;
  console.log(`nodenab ${n} linhas: ${s.toFixed(3)} s (${Math.round(n / s)} linhas/s)`);
}

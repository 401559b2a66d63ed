#pragma once

#include <string_view>

// The shared sites page before its four placeholders are filled in: @HTTPPORT@ (the HTTP port
// suffix), @WWW@ (the www folder), @CONFIG@ (config.json) and @WEB@ (the web server's name), each a
// PHP literal. Every other '@' is PHP's or CSS's own.
namespace zephrakon::service {

inline constexpr std::string_view SharedSitesTemplate = R"page(<?php
// Written by Zephrakon: the list of Shared sites, one link per folder. It reads the www
// folder only when this page is opened; nothing else reads it.
$www = @WWW@;
$config = @CONFIG@;
$web = @WEB@;
$httpPort = @HTTPPORT@;
header('Content-Type: text/html; charset=utf-8');
header('Cache-Control: no-store');
function h($text) { return htmlspecialchars((string)$text, ENT_QUOTES | ENT_SUBSTITUTE, 'UTF-8'); }
function folder_kind($dir) {
    if (is_file($dir . '/index.php')) return 'php';
    $names = @scandir($dir);
    if ($names === false) $names = array();
    foreach (array_slice($names, 0, 500) as $name) {
        if (strtolower(pathinfo($name, PATHINFO_EXTENSION)) === 'php') return 'php';
    }
    if (is_file($dir . '/index.html') || is_file($dir . '/index.htm')) return 'static';
    if (is_file($dir . '/package.json')) return 'node';
    if (is_file($dir . '/requirements.txt') || is_file($dir . '/pyproject.toml') || is_file($dir . '/manage.py')) return 'python';
    return count($names) > 2 ? 'static' : 'empty';
}
function host_label($name) { return preg_match('/^(?!xn--)[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?$/', $name) === 1; }
$projects = array();
$raw = @file_get_contents($config);
if ($raw !== false) {
    $data = json_decode($raw, true);
    if (is_array($data) && isset($data['projects']) && is_array($data['projects'])) {
        foreach ($data['projects'] as $project) {
            if (is_array($project) && isset($project['name']) && is_string($project['name'])) $projects[$project['name']] = true;
        }
    }
}
$host = isset($_SERVER['HTTP_HOST']) ? $_SERVER['HTTP_HOST'] : 'localhost';
$port = preg_match('/:([0-9]{1,5})$/', $host, $match) === 1 ? ':' . $match[1] : '';
$https = isset($_SERVER['HTTPS']) && $_SERVER['HTTPS'] !== '' && strtolower($_SERVER['HTTPS']) !== 'off';
$base = ($https ? 'https' : 'http') . '://localhost' . $port;
$folderPort = $https ? $httpPort : $port;
$folders = array();
$names = @scandir($www);
if ($names !== false) {
    foreach ($names as $name) {
        if ($name === '' || $name[0] === '.' || !is_dir($www . '/' . $name)) continue;
        $folders[] = $name;
        if (count($folders) >= 1000) break;
    }
}
sort($folders, SORT_STRING);
?><!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Shared sites</title>
<style>
:root { color-scheme: light dark; --bg: #f7f7f8; --card: #fff; --line: #e1e1e1; --text: #1b1b1b; --muted: #5f5f5f; --link: #0f6cbd; --warn: #7a4a00; }
@media (prefers-color-scheme: dark) { :root { --bg: #1c1c1c; --card: #262626; --line: #3a3a3a; --text: #f0f0f0; --muted: #b0b0b0; --link: #6cb4ff; --warn: #f0c060; } }
body { margin: 0; background: var(--bg); color: var(--text); font: 14px/1.45 "Segoe UI", system-ui, sans-serif; }
main { max-width: 860px; margin: 0 auto; padding: 28px 16px; }
h1 { font-size: 22px; font-weight: 600; margin: 0 0 4px; }
.sub { font-size: 13px; color: var(--muted); margin: 0 0 16px; }
ul { list-style: none; margin: 0; padding: 0; background: var(--card); border: 1px solid var(--line); border-radius: 8px; }
li { display: flex; flex-wrap: wrap; align-items: baseline; gap: 12px; padding: 11px 16px; border-top: 1px solid var(--line); }
li:first-child { border-top: 0; }
a { color: var(--link); text-decoration: none; }
a:hover { text-decoration: underline; }
.name { font-weight: bold; flex: 1; min-width: 160px; }
.note, .warn, footer { font-size: 12px; }
.note, footer { color: var(--muted); }
.warn { color: var(--warn); }
footer { margin-top: 16px; }
</style>
</head>
<body>
<main>
<h1>Shared sites</h1>
<p class="sub"><?= h($www) ?> · PHP <?= h(PHP_VERSION) ?> · <?= h($web) ?> · served by Zephrakon</p>
<?php if (count($folders) === 0): ?>
<p>The www folder is empty. Put a folder with an index.php or index.html in it and reload this page.</p>
<?php else: ?>
<ul>
<?php foreach ($folders as $name): $kind = folder_kind($www . '/' . $name); $label = host_label($name); ?>
<li><a class="name" href="<?= h($base . '/' . rawurlencode($name) . '/') ?>"><?= h($name) ?>/</a>
<?php if ($kind === 'node'): ?><span class="warn">Node.js app: make it a project in Zephrakon</span>
<?php elseif ($kind === 'python'): ?><span class="warn">Python app: make it a project in Zephrakon</span>
<?php elseif ($label && isset($projects[$name])): ?><span class="note"><?= h($name . '.localhost is the project ' . $name) ?></span>
<?php elseif ($label): ?><a href="<?= h('http://' . $name . '.localhost' . $folderPort . '/') ?>"><?= h($name . '.localhost' . $folderPort) ?></a>
<?php endif; ?></li>
<?php endforeach; ?>
</ul>
<?php endif; ?>
<footer>Put your own index.php or index.html in the www folder to show it here instead.</footer>
</main>
</body>
</html>
)page";

}  // namespace zephrakon::service

<?php
// A first Zephrakon project: the PHP that serves it, one of its own php.ini values, and a form
// that comes back to this page.
$name = trim((string) ($_POST['name'] ?? ''));
$escape = static fn (string $text): string => htmlspecialchars($text, ENT_QUOTES, 'UTF-8');
?>
<!DOCTYPE html>
<html lang="en">
<head>
  <meta charset="utf-8">
  <title>Hello from Zephrakon</title>
</head>
<body>
  <h1>Hello from Zephrakon</h1>
  <p>PHP <?= $escape(PHP_VERSION) ?> (<?= $escape(PHP_SAPI) ?>), memory_limit <?= $escape((string) ini_get('memory_limit')) ?></p>
<?php if ($name !== ''): ?>
  <p>Nice to meet you, <?= $escape($name) ?>!</p>
<?php endif; ?>
  <form method="post">
    <label>Your name <input name="name" value="<?= $escape($name) ?>"></label>
    <button type="submit">Send</button>
  </form>
</body>
</html>

{{%AUTOESCAPE context="HTML"}}
<!DOCTYPE html>
<html lang="sv">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{{TITLE}} – Vimmla</title>
<style>body{font-family:sans-serif;max-width:46em;margin:1em auto;padding:0 1em}table{border-collapse:collapse;margin-bottom:1.5em}td,th{padding:.2em .8em;text-align:left}th{border-bottom:1px solid #888}.fel{color:#a00}label{display:block;margin:.5em 0}</style>
</head>
<body>
<nav><a href="/">Topplistor</a> · <a href="/registrera/">Bli medlem</a> · <a href="/getpass.asp">Glömt lösenordet</a> · <a href="/useradm/challenge/">Utmana dina vänner</a> · <a href="/spela/">Spela</a></nav>
<h1>{{TITLE}}</h1>
{{>BODY}}
<footer><p>Tävlingarna anordnas av {{ORGANISER}}. Kontakt: <a href="mailto:{{CONTACT}}">{{CONTACT}}</a> · <a href="/regler/">Tävlingsregler och priser</a> · <a href="/integritet/">Så hanterar vi dina uppgifter</a> · <a href="/medlem/">Mitt medlemskap</a></p></footer>
</body>
</html>

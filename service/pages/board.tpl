{{%AUTOESCAPE context="HTML"}}
{{#EMPTY}}
<p>{{EMPTY_TEXT}}</p>
{{/EMPTY}}
{{#TABLE}}
<table>
<tr><th>Plats</th><th>Medlem</th><th>{{VALUE_HEADING}}</th>{{#DATED}}<th>Datum</th>{{/DATED}}{{#REPLAYS}}<th>Repris</th>{{/REPLAYS}}</tr>
{{#ROW}}
<tr><td>{{PLACE}}</td><td>{{MEMBER}}</td><td>{{VALUE}}{{#UNVERIFIED}}*{{/UNVERIFIED}}</td>{{#DATED}}<td>{{DATE}}</td>{{/DATED}}{{#REPLAY}}<td><a href="/spela/?repris={{REPLAY_ID}}">spela upp</a> · <a href="/repris/{{REPLAY_ID}}">ladda ner</a></td>{{/REPLAY}}</tr>
{{/ROW}}
</table>
{{#UNVERIFIED_NOTE}}<p>* ej verifierad: poängen kom utan repris.</p>{{/UNVERIFIED_NOTE}}
{{/TABLE}}

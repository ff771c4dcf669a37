{{%AUTOESCAPE context="HTML"}}
{{#EMPTY}}
<p>{{EMPTY_TEXT}}</p>
{{/EMPTY}}
{{#TABLE}}
<table>
<tr><th>Plats</th><th>Medlem</th><th>{{VALUE_HEADING}}</th></tr>
{{#ROW}}
<tr><td>{{PLACE}}</td><td>{{MEMBER}}</td><td>{{VALUE}}</td></tr>
{{/ROW}}
</table>
{{/TABLE}}
